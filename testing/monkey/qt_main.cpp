// tornavik-qt-monkey N [SEED]: the monkey on real Qt widgets (offscreen where
// QT_QPA_PLATFORM names no other platform): every input arrives as widget events, and
// after each one what the widgets show must equal the runtime's model. Beside the
// headless monkey's inputs it pastes from the clipboard, clicks at random points of every
// window and presses the keypad without Num Lock. Every 10 000 inputs, and at the end, it
// prints its resident memory to standard error. Exit status as tornavik-monkey's.
#include <QApplication>
#include <memory>
#include <string>

#include "platform/qt/qt_windowing_system.h"
#include "scenario/qt/qt_screen.h"
#include "testing/monkey/monkey.h"
#include "testing/monkey/qt_inputs.h"
#include "testing/resident_memory.h"

namespace {

QtMessageHandler qtDefault = nullptr;

// The offscreen platform says for every raised window that it cannot raise it; the rest
// of Qt's messages pass.
void quietOffscreen(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.startsWith(QLatin1String("This plugin does not support"))) return;
    qtDefault(type, context, text);
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    qtDefault = qInstallMessageHandler(quietOffscreen);
    QApplication app(argc, argv);
    tornavik::qt::QtWindowingSystem::useClassicLook();
    QApplication::setQuitOnLastWindowClosed(false);

    tornavik::monkey::Options options;
    options.makeDriver = [](std::ostream& out) {
        return std::make_unique<tornavik::qt::QtDriver>(out);
    };
    options.moreInputs = tornavik::monkey::qtInputs;
    options.moreShare = 25;
    options.shorten = true;
    options.report = [](long inputs) {
        tornavik::monkey::reportMemory("after " + std::to_string(inputs) + " inputs");
    };
    options.reportEvery = 10000;
    const int status =
        tornavik::monkey::main(argc, argv, options, "tornavik-qt-monkey", "./dev scenario --qt -");
    if (status != 2) tornavik::monkey::reportMemory("at the end");
    return status;
}
