// The windowed program: the Qt windowing system on the process's main thread, the
// program's own threads beside it. Scenario scripts on real widgets run in
// tornavik-qt-scenario, so this program carries no test code.
#include <QApplication>

#include "platform/qt/picture_source.h"
#include "platform/qt/qt_windowing_system.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    tornavik::qt::QtWindowingSystem::useClassicLook();
    QApplication::setApplicationName(QStringLiteral("Tornavik"));
    QApplication::setDesktopFileName(QStringLiteral("tornavik"));
    QApplication::setWindowIcon(tornavik::qt::programIcon());
    // The program ends when its last thread has, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    tornavik::qt::QtWindowingSystem windowing;
    tornavik::shell::Program program(windowing, {});
    windowing.attach(program.input());
    program.start();
    const int shownExit = QApplication::exec();
    if (windowing.fatalShown()) return 2;
    const int exitCode = program.wait();
    return exitCode != 0 ? exitCode : shownExit;
}
