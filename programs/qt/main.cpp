// The windowed program: the Qt windowing system on the process's main thread, the
// program's own threads beside it. `tornavik --help` and `--version` answer and end.
// Scenario scripts on real widgets run in tornavik-qt-scenario, so this program carries
// no test code.
#include <QApplication>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/qt/picture_source.h"
#include "platform/qt/qt_windowing_system.h"
#include "programs/qt/command_line.h"
#include "programs/qt/desktop_check.h"
#include "shell/program.h"

namespace {

// Writes `text` to standard output; a full disk or a closed output is said on standard
// error, as the usual command-line tools do, and ends in kExitWriteFailed.
int answer(const std::string& text) {
    errno = 0;
    const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
    if (written && !std::ferror(stdout)) return 0;
    const int error = errno;
    const char* why = error == ENOSPC  ? "kein Platz mehr"
                      : error == EBADF ? "die Ausgabe ist geschlossen"
                      : error == EPIPE ? "niemand liest sie"
                      : error != 0     ? std::strerror(error)
                                       : nullptr;
    std::fprintf(stderr, "tornavik: Die Ausgabe lie\u00DF sich nicht schreiben%s%s.\n",
                 why != nullptr ? ": " : "", why != nullptr ? why : "");
    return tornavik::qt::kExitWriteFailed;
}

// While the window system starts, Qt's messages wait: should it fail, one German line
// says why in their place, and the program ends with its own code instead of an abort.
std::vector<std::string> gHeldMessages;
std::string gTriedDesktop;

void holdWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", tornavik::qt::noDesktopMessage(gTriedDesktop).c_str());
        std::fflush(stderr);
        std::_Exit(tornavik::qt::kExitNoDesktop);
    }
    gHeldMessages.push_back(qFormatLogMessage(type, context, text).toStdString());
}

// Once it runs, Qt's messages pass, but for the one that says the X server has gone: Qt
// ends the program after it with 1, which means something else here, so one German line
// and the code of its own end it first. Nothing is lost: the program keeps no data.
QtMessageHandler gQtHandler = nullptr;

void whileRunning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (tornavik::qt::saysDesktopLost(text)) {
        std::fprintf(stderr, "%s\n", tornavik::qt::desktopLostMessage(gTriedDesktop).c_str());
        std::fflush(stderr);
        std::_Exit(tornavik::qt::kExitDesktopLost);
    }
    if (gQtHandler != nullptr) {
        gQtHandler(type, context, text);
    } else {
        std::fprintf(stderr, "%s\n", qFormatLogMessage(type, context, text).toLocal8Bit().constData());
    }
}

}  // namespace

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
            return answer(tornavik::qt::usage());
        case tornavik::qt::CommandLine::Action::Version:
            return answer(tornavik::qt::versionText());
        case tornavik::qt::CommandLine::Action::Error:
            std::fprintf(stderr, "%s\n\n%s", line.error.c_str(), tornavik::qt::usage().c_str());
            return 2;
    }

    // A scale the windows cannot be drawn at is refused before Qt takes it up.
    if (const auto refused = tornavik::qt::refusedScale(qgetenv("QT_SCALE_FACTOR"))) {
        std::fprintf(stderr, "%s\n", refused->c_str());
        qputenv("QT_SCALE_FACTOR", "1");
    }

    gTriedDesktop = tornavik::qt::triedDesktop(args, qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
                                               qEnvironmentVariableIsSet("DISPLAY"));
    const QtMessageHandler previous = qInstallMessageHandler(holdWhileStarting);
    QApplication app(argc, argv);
    qInstallMessageHandler(previous);
    gQtHandler = qInstallMessageHandler(whileRunning);
    for (const std::string& held : gHeldMessages)
        std::fprintf(stderr, "%s\n", held.c_str());
    gHeldMessages.clear();

    tornavik::qt::QtWindowingSystem::useClassicLook();
    QApplication::setApplicationName(QStringLiteral("Tornavik"));
    QApplication::setDesktopFileName(QStringLiteral("tornavik"));
    // The program ends when its last thread has, not when a window closes.
    QApplication::setQuitOnLastWindowClosed(false);

    tornavik::qt::startDecodingProgramIcon();
    tornavik::qt::QtWindowingSystem windowing;
    tornavik::shell::Program program(windowing, {});
    windowing.attach(program.input());
    // The program threads make the frame's model while the icon is decoded beside them;
    // the frame is built as soon as the event loop runs.
    program.start();
    const int shownExit = QApplication::exec();
    if (windowing.fatalShown()) return 2;
    const int exitCode = program.wait();
    return exitCode != 0 ? exitCode : shownExit;
}
