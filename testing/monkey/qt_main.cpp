// tornavik-qt-monkey N [SEED]: the monkey on real Qt widgets (offscreen where
// QT_QPA_PLATFORM names no other platform): every input arrives as widget events, and
// after each one what the widgets show must equal the runtime's model. Beside the
// headless monkey's inputs it pastes from the clipboard, clicks at random points of every
// window and presses the keypad without Num Lock. Every 10 000 inputs, and at the end, it
// prints its resident memory to standard error. Exit status as tornavik-monkey's.
#include <QApplication>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/qt/qt_windowing_system.h"
#include "scenario/qt/qt_screen.h"
#include "testing/monkey/monkey.h"
#include "testing/monkey/qt_inputs.h"
#include "testing/resident_memory.h"

namespace {

using tornavik::testing::residentKiB;

// Beside the reading, the same once the allocator has given back what it holds free, so
// that growth of live memory and memory merely kept by malloc can be told apart.
void reportMemory(const std::string& when) {
    const long resident = residentKiB();
#if defined(__GLIBC__)
    malloc_trim(0);  // glibc's own; elsewhere the second reading equals the first
#endif
    std::cerr << "monkey: resident memory " << when << ": " << resident / 1024.0 << " MiB ("
              << residentKiB() / 1024.0 << " MiB once malloc has trimmed its free memory)\n";
}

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
        reportMemory("after " + std::to_string(inputs) + " inputs");
    };
    options.reportEvery = 10000;
    const int status =
        tornavik::monkey::main(argc, argv, options, "tornavik-qt-monkey", "./dev scenario --qt -");
    if (status != 2) reportMemory("at the end");
    return status;
}
