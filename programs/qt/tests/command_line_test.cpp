// The command line: what starts the program, what answers and ends, and what is refused
// with which message. Qt's own options must still reach QApplication.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/qt/command_line.h"

namespace tornavik::qt {
namespace {

using Action = CommandLine::Action;

// Puts the program's name first, because readCommandLine takes the first entry for it and would
// otherwise skip a real argument.
CommandLine read(const std::vector<std::string>& args) {
    QStringList list{QStringLiteral("tornavik")};
    for (const std::string& a : args)
        list.push_back(QString::fromStdString(a));
    return readCommandLine(list);
}

TEST(CommandLine, EachArgumentListLeadsToItsAction) {
    struct Case {
        std::vector<std::string> args;
        Action action;
    };
    // The combined cases pin the precedence. A parse error beats everything, so "--help --bogus"
    // is an Error although help was asked for; help is looked at before version, so both together
    // give Help. "-platform offscreen --help" shows that offscreen is consumed as a value and not
    // refused as a bare word.
    const Case cases[] = {
        {{}, Action::Run},
        {{"-platform", "offscreen"}, Action::Run},
        {{"-style=Windows", "-reverse"}, Action::Run},
        {{"-display", ":3", "-geometry", "640x480"}, Action::Run},
        {{"--help"}, Action::Help},
        {{"-h"}, Action::Help},
        {{"-platform", "offscreen", "--help"}, Action::Help},
        {{"--version"}, Action::Version},
        {{"-v"}, Action::Version},
        {{"--help", "--version"}, Action::Help},
        {{"--hilfe"}, Action::Error},
        {{"-x"}, Action::Error},
        {{"--help", "--bogus"}, Action::Error},
        {{"--help=yes"}, Action::Error},
        {{"-platform"}, Action::Error},
        {{"datei.txt"}, Action::Error},
    };
    for (const Case& c : cases) {
        const CommandLine line = read(c.args);
        // All cases share the checks below, so a failure message has to show which arguments it
        // came from.
        std::string shown;
        for (const auto& a : c.args)
            shown += a + " ";
        EXPECT_EQ(line.action, c.action) << "tornavik " << shown;
        // The error text is filled exactly when the action is Error.
        EXPECT_EQ(line.error.empty(), c.action != Action::Error) << "tornavik " << shown;
    }
}

TEST(CommandLine, ARefusalNamesTheArgumentAsTyped) {
    EXPECT_EQ(read({"--hilfe"}).error, "tornavik: Unbekannte Option \u201E--hilfe\u201C.");
    EXPECT_EQ(read({"-x"}).error, "tornavik: Unbekannte Option \u201E-x\u201C.");
    // The word is read whole, not as -v given twice, and the refusal drops the value: "-vv=3" is
    // named as "-vv".
    EXPECT_EQ(read({"-vv=3"}).error, "tornavik: Unbekannte Option \u201E-vv\u201C.");
    EXPECT_EQ(read({"-platform"}).error, "tornavik: Nach \u201E-platform\u201C fehlt ein Wert.");
    EXPECT_EQ(read({"datei.txt"}).error, "tornavik: Unerwartetes Argument \u201Edatei.txt\u201C.");
}

TEST(CommandLine, UsageAndVersionSayWhatTheyAre) {
    // With a start position of 0, rfind can match only at the very beginning, so this checks what
    // the text starts with.
    EXPECT_EQ(usage().rfind("Aufruf: tornavik [Optionen]\n", 0), 0u);
    EXPECT_NE(usage().find("--help"), std::string::npos);
    EXPECT_NE(usage().find("--version"), std::string::npos);
    EXPECT_EQ(usage().back(), '\n');
    EXPECT_NE(
        usage().find("Außerdem nimmt das Programm die üblichen Optionen von Qt-Programmen an"),
        std::string::npos);
    EXPECT_EQ(versionText(), std::string("Tornavik ") + TORNAVIK_TEST_VERSION + "\n");
}

}  // namespace
}  // namespace tornavik::qt
