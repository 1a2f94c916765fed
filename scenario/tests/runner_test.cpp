/*
 * Tests how scripts are read and run: the first test pins the codes that parseKey() and
 * parseMouse() give for names, the second runs whole scripts through run() on the headless driver
 * and compares status and output exactly.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "scenario/headless_driver.h"
#include "scenario/runner.h"

namespace tornavik::scenario {
namespace {

// Modifiers add to the key's code: Shift 0x100, Ctrl 0x200, Alt 0x400. Ctrl+Shift+F6 is thus 0x75
// + 0x300 = 0x375, whichever modifier is named first.
TEST(Keys, NamesGiveTheStoredCodesAndWhatTheyType) {
    struct Case {
        const char* name;
        int code;
        const char* text;
    } cases[] = {
        {"Enter", 0x0D, ""},    {"Esc", 0x1B, ""},
        {"Tab", 0x09, ""},      {"Shift+Tab", 0x109, ""},
        {"A", 0x41, "a"},       {"Shift+A", 0x141, "A"},
        {"Ctrl+A", 0x241, ""},  {"7", 0x37, "7"},
        {"KP7", 0x67, "7"},     {"KP/", 0x6F, "/"},
        {"Alt+KP/", 0x46F, ""}, {"KP+", 0x6B, "+"},
        {"0x46F", 0x46F, ""},   {"Shift+Ctrl+M", 0x34D, ""},
        {"F1", 0x70, ""},       {"F12", 0x7B, ""},
        {"Ctrl+F6", 0x275, ""}, {"Ctrl+Shift+F6", 0x375, ""},
        {"Ctrl+F4", 0x273, ""},
    };
    for (const auto& c : cases) {
        const auto k = parseKey(c.name);
        // Stops the test here on a refused name, as the next lines dereference the result.
        ASSERT_TRUE(k) << c.name;
        EXPECT_EQ(k->code, c.code) << c.name;
        EXPECT_EQ(k->text, c.text) << c.name;
    }
    // Names are case-sensitive, F keys end at 12 without leading zeros, and a raw hex code takes
    // no modifier.
    for (const char* bad : {"", "Shift+", "KP", "a", "F0", "F13", "F01", "F1x", "0x", "0xZZ",
                            "Shift+0x41", "Enter+"}) {
        EXPECT_FALSE(parseKey(bad)) << bad;
    }
    EXPECT_EQ(parseMouse("Left"), 1);
    EXPECT_EQ(parseMouse("Alt+Shift+Right"), 0x502);
    EXPECT_EQ(parseMouse("Double"), 5);
    // The button must come last, after its modifiers.
    EXPECT_FALSE(parseMouse("Left+Shift"));
}

// Driver and runner write to one stream, so `out` holds both in order. The name "t.scn" reappears
// in the expected messages.
int run(const std::string& script, std::string& out) {
    std::ostringstream o;
    const int status = runScript("t.scn", script, [&] { return makeHeadlessDriver(o); }, o);
    out = o.str();
    return status;
}

// Status 0 is a pass, 1 a failed expectation or action, 2 a malformed script. Comment lines count
// in the reported line number, and nothing is printed for lines after the failing one.
TEST(Runner, StatusAndMessagesFollowWhatTheScriptAsks) {
    const struct Case {
        const char* script;
        int status;
        const char* out;
    } cases[] = {
        {"expect windows 2\nmenu \"&Schließen\"\nexpect exit 0\n", 0, ""},
        {"# a comment\nexpect windows 7\nexpect windows 2\n", 1,
         "FAIL t.scn:2 expected windows 7, shown windows 2\n"},
        {"expect windows 2\ntype \"unclosed\n", 2,
         "ERROR t.scn:2 malformed line: unclosed quote\n"},
        {"klick 3\n", 2, "ERROR t.scn:1 malformed line: klick unknown command\n"},
        {"menu \"&Hinweise\"\nclose\n", 1, "FAIL t.scn:2 the active window has no close box\n"},
        // A click at a point is well formed here, and says what it needs.
        {"mouse Left 10\n", 2,
         "ERROR t.scn:1 malformed line: mouse needs X Y [N] after the button\n"},
        {"mouse Shift+Left 10 20 1\n", 1,
         "FAIL t.scn:1 a click at a point needs a real screen (--qt or --win32)\n"},
    };
    for (const Case& c : cases) {
        std::string out;
        EXPECT_EQ(run(c.script, out), c.status) << c.script;
        EXPECT_EQ(out, c.out) << c.script;
    }
}

}  // namespace
}  // namespace tornavik::scenario
