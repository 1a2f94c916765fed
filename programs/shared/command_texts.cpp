/*
 * Holds the German command-line texts and a reader of the arguments that needs nothing but the
 * standard library. The reader goes through the words once, noting requests for help or version,
 * and returns at the first word it cannot accept. Only when all words have passed does it choose
 * the action, so a mistake anywhere outweighs --help.
 */
#include "programs/shared/command_texts.h"

namespace tornavik::programs {
namespace {

std::string quoted(std::string_view text) {
    return "\u201E" + std::string(text) + "\u201C";
}

}  // namespace

std::string usage() {
    return "Aufruf: tornavik [Optionen]\n"
           "Tornavik, ein Trainer für Zahlensysteme: ganze Zahlen von 1 bis 65 535 in einer\n"
           "anderen Basis schreiben und zurück ins Dezimalsystem lesen, mit einem\n"
           "Taschenrechner als Hilfe. Ohne Optionen startet das Programm.\n"
           "\n"
           "Optionen:\n"
           "  -h, --help     Zeigt diese Hilfe an.\n"
           "  -v, --version  Zeigt die Version an.\n";
}

std::string versionText() {
    // The std::string comes first because two string literals cannot be joined with +.
    return std::string("Tornavik ") + TORNAVIK_VERSION + "\n";
}

std::string unknownOption(std::string_view asWritten) {
    return "tornavik: Unbekannte Option " + quoted(asWritten) + ".";
}

std::string unexpectedArgument(std::string_view argument) {
    return "tornavik: Unerwartetes Argument " + quoted(argument) + ".";
}

CommandLine readCommandLine(const std::string* args, std::size_t count) {
    CommandLine result;
    bool help = false;
    bool version = false;
    // After "--" every word is refused as an unexpected argument, even "--help" or a second "--".
    bool options = true;  // until "--"
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& arg = args[i];
        if (options && arg == "--") {
            options = false;
            continue;
        }
        // A lone "-" is too short to be an option and falls through to the unexpected arguments.
        if (options && arg.size() > 1 && arg[0] == '-') {
            // One dash or two, the whole word: "-help" is "--help".
            const std::size_t dashes = arg.compare(0, 2, "--") == 0 ? 2 : 1;
            const std::string name = arg.substr(dashes);
            if (name == "h" || name == "help") {
                help = true;
            } else if (name == "v" || name == "version") {
                version = true;
            } else {
                result.action = CommandLine::Action::Error;
                // Cuts off a value: "--help=yes" matches no name and is reported as "--help".
                // Without a "=", find gives npos and the whole word stays.
                result.error = unknownOption(arg.substr(0, arg.find('=')));
                return result;
            }
            continue;
        }
        // The program opens no files, so a bare word is a mistake, not a file to open.
        result.action = CommandLine::Action::Error;
        result.error = unexpectedArgument(arg);
        return result;
    }
    // Help wins over version, whichever was typed first.
    if (help) {
        result.action = CommandLine::Action::Help;
    } else if (version) {
        result.action = CommandLine::Action::Version;
    }
    return result;
}

}  // namespace tornavik::programs
