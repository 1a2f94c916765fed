// The windowed program: the Qt windowing system on the process's main thread, the
// program's own threads beside it. `tornavik --help` and `--version` answer and end.
// Scenario scripts on real widgets run in tornavik-qt-scenario, so this program carries
// no test code.
#include <QApplication>
#include <cstdio>

#include "programs/qt/command_line.h"
#include "platform/qt/picture_source.h"
#include "platform/qt/qt_windowing_system.h"
#include "shell/program.h"

int main(int argc, char** argv) {
    // Read before QApplication exists, which needs a display: --help works on a console.
    QStringList args;
    for (int i = 0; i < argc; ++i)
        args.push_back(QString::fromLocal8Bit(argv[i]));
    const tornavik::qt::CommandLine line = tornavik::qt::readCommandLine(args);
    switch (line.action) {
        case tornavik::qt::CommandLine::Action::Run:
            break;
        case tornavik::qt::CommandLine::Action::Help:
            std::fputs(tornavik::qt::usage().c_str(), stdout);
            return 0;
        case tornavik::qt::CommandLine::Action::Version:
            std::fputs(tornavik::qt::versionText().c_str(), stdout);
            return 0;
        case tornavik::qt::CommandLine::Action::Error:
            std::fprintf(stderr, "%s\n\n%s", line.error.c_str(), tornavik::qt::usage().c_str());
            return 2;
    }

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
