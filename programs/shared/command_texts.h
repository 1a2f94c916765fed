// The texts of the programs' command lines, the same on every system: the usage, the
// version and the messages for a command line that cannot be read. No window system
// needed, so a program answers --help before any display exists.
#pragma once

#include <string>
#include <string_view>

namespace tornavik::programs {

// The German usage text for the options every program takes, ending with a newline; a
// program that takes more appends its own paragraph.
std::string usage();

// "Tornavik 1.0.0" and a newline.
std::string versionText();

// "tornavik: Unbekannte Option „--x“." for the option as the learner wrote it.
std::string unknownOption(std::string_view asWritten);
// "tornavik: Unerwartetes Argument „x“."
std::string unexpectedArgument(std::string_view argument);

// What a program without options of its own makes of its arguments (the program's name
// not among them).
struct CommandLine {
    enum class Action {
        Run,      // start the program
        Help,     // show usage(), exit 0
        Version,  // show versionText(), exit 0
        Error,    // show `error` and usage(), exit 2
    };
    Action action = Action::Run;
    std::string error;  // German, one line, for Action::Error
};
CommandLine readCommandLine(const std::string* args, std::size_t count);

}  // namespace tornavik::programs
