// A command line without options of its own, as the Windows program reads it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/shared/command_texts.h"

namespace {

using tornavik::programs::CommandLine;
using tornavik::programs::readCommandLine;

// Takes the list by value so a case can be written as a braced list. For an empty list data() may
// be null, so readCommandLine gets a count of 0 and must not read through the pointer.
CommandLine read(std::vector<std::string> args) {
    return readCommandLine(args.data(), args.size());
}

TEST(CommandLine, OptionsAndMistakes) {
    struct Case {
        std::vector<std::string> args;
        CommandLine::Action action;
        std::string error;
    };
    // The mixed cases fix the precedence: help wins over version even when it comes second, and a
    // stray argument turns a line with --help into an error. After "--" even "-h" counts as an
    // argument, not an option.
    const std::vector<Case> cases = {
        {{}, CommandLine::Action::Run, ""},
        {{"--help"}, CommandLine::Action::Help, ""},
        {{"-h"}, CommandLine::Action::Help, ""},
        {{"-help"}, CommandLine::Action::Help, ""},
        {{"--version"}, CommandLine::Action::Version, ""},
        {{"-v"}, CommandLine::Action::Version, ""},
        {{"--version", "--help"}, CommandLine::Action::Help, ""},
        {{"--frobnicate=3"},
         CommandLine::Action::Error,
         "tornavik: Unbekannte Option \u201E--frobnicate\u201C."},
        {{"--help", "datei.txt"},
         CommandLine::Action::Error,
         "tornavik: Unerwartetes Argument \u201Edatei.txt\u201C."},
        {{"--", "-h"},
         CommandLine::Action::Error,
         "tornavik: Unerwartetes Argument \u201E-h\u201C."},
    };
    for (const Case& c : cases) {
        // front() on an empty vector is undefined, so the case without arguments gets a label of
        // its own.
        SCOPED_TRACE(c.args.empty() ? std::string("(none)") : c.args.front());
        const CommandLine line = read(c.args);
        EXPECT_EQ(line.action, c.action);
        // Compared for every case, so a line that is no mistake must leave the error empty.
        EXPECT_EQ(line.error, c.error);
    }
}

TEST(CommandLine, VersionNamesTheProgram) {
    EXPECT_EQ(tornavik::programs::versionText(),
              std::string("Tornavik ") + TORNAVIK_TEST_VERSION + "\n");
    // rfind with position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(tornavik::programs::usage().rfind("Aufruf: tornavik", 0), 0u);
}

// A console of 80 columns would break a line of 80 characters or more a second time.
TEST(CommandLine, UsageFitsAConsoleOf80Columns) {
    const std::string usage = tornavik::programs::usage();
    std::size_t begin = 0;
    while (begin < usage.size()) {
        const std::size_t end = usage.find('\n', begin);
        // Without a final newline `end` is npos, and substr cuts the huge count down to what is
        // left.
        const std::string line = usage.substr(begin, end - begin);
        std::size_t characters = 0;
        // Bytes of the form 10xxxxxx continue a character and add 0: "ü" is C3 BC and counts once.
        for (unsigned char c : line) characters += (c & 0xC0) != 0x80;  // UTF-8 lead bytes
        EXPECT_LT(characters, 80u) << line;
        begin = end == std::string::npos ? usage.size() : end + 1;
    }
}

}  // namespace
