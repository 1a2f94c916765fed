// The program's command line: the usual --help and --version of a Qt program, and nothing
// else of its own. It is read before the window system starts, so that both answer on a
// console without a display; Qt's own options (-platform NAME, -style NAME, …) pass
// through untouched for QApplication, as they always have.
#pragma once

#include <QStringList>
#include <string>

namespace tornavik::qt {

struct CommandLine {
    enum class Action {
        Run,      // start the program
        Help,     // print usage() to standard output, exit 0
        Version,  // print versionText() to standard output, exit 0
        Error,    // print `error` and usage() to standard error, exit 2
    };
    Action action = Action::Run;
    std::string error;  // German, one line, for Action::Error
};

// `args` as the process got them, the program's name first.
CommandLine readCommandLine(const QStringList& args);

// The German usage text, ending with a newline.
std::string usage();

// "Tornavik 1.0.0" and a newline.
std::string versionText();

}  // namespace tornavik::qt
