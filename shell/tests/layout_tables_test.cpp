// Every window's controls where their designer put them: position, size and caption of
// each control, in dialogue units, against the layout the program builds the window
// from. A size of 0 is one the window system fits to the content. A control that moves,
// grows or changes its caption fails here before anyone sees it on a screen.
#include <gtest/gtest.h>

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/layouts.h"
#include "decode/codewindow.h"
#include "encode/codewindow.h"
#include "resources/generator/splash_picture.h"
#include "shell/layouts.h"

namespace tornavik::shell {
namespace {

// One expected control. The sizes are compared as they stand, including 0 and negative ones such
// as the width of -98 in the trainers' tables.
struct Placed {
    int field;  // 0: the next control without a field number, in creation order
    std::string_view caption;
    int x, y, w, h;
};

struct Size {
    int w, h;
};

// Checks in both directions: each row must find its control and agree with it, and afterwards each
// control must have been found by some row. A control added to a layout therefore fails until its
// table has a row for it.
void expectPlaced(const rt::Layout& layout, Size size, std::initializer_list<Placed> table) {
    // Puts the layout's name into every failure below, as all the window tests share this
    // function.
    SCOPED_TRACE(std::string(layout.name));
    EXPECT_EQ(layout.w, size.w);
    EXPECT_EQ(layout.h, size.h);
    // One flag per control, by its index in the layout, set when a row claims it.
    std::vector<bool> seen(layout.controls.size(), false);
    // Where the search for the next control without a number resumes. For the splash the first 0
    // row takes control 0 and sets this to 1, the second takes control 1 and sets it to 2.
    std::size_t unnumbered = 0;
    for (const Placed& row : table) {
        int index = -1;
        if (row.field != 0) {
            // Numbered rows are looked up by field, so they may stand in any order in a table.
            index = rt::indexOfField(layout, row.field);
        } else {
            // If no control without a number is left, index stays -1 and the assertion below
            // reports field 0.
            for (std::size_t i = unnumbered; i < layout.controls.size(); ++i) {
                if (layout.controls[i].field != 0) continue;
                index = static_cast<int>(i);
                unnumbered = i + 1;
                break;
            }
        }
        // Has to be fatal: a negative index cast to size_t would reach far outside the controls.
        // It returns from this function, so the remaining rows and the final sweep are skipped; a
        // fatal assertion also requires the function to return void.
        ASSERT_GE(index, 0) << "no control for field " << row.field;
        const rt::ControlSpec& c = layout.controls[static_cast<std::size_t>(index)];
        // Lives until the end of this pass through the loop, so a failure names its own row alone.
        SCOPED_TRACE("field " + std::to_string(row.field) + " (control " + std::to_string(index) +
                     ")");
        seen[static_cast<std::size_t>(index)] = true;
        // These checks are not fatal, so one run shows every value that differs, for this control
        // and the ones after it.
        EXPECT_EQ(c.x, row.x);
        EXPECT_EQ(c.y, row.y);
        EXPECT_EQ(c.w, row.w);
        EXPECT_EQ(c.h, row.h);
        // The caption is the one in the layout. Where the text is supplied at run time, as for the
        // lines of the hints, the row expects an empty one.
        EXPECT_EQ(c.text, row.caption);
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // Reports each unclaimed control by index as well as field, because the index is what
        // tells controls with field 0 apart.
        EXPECT_TRUE(seen[i]) << "control " << i << " (field " << layout.controls[i].field
                             << ") is in no table";
    }
}

// Field 11 fixes the width: 153 + 145 = 298. Fields 10 and 12 start at the same point, 155, 48,
// and each is checked by itself.
TEST(LayoutTable, TheEncodingWindow) {
    // 298 wide: the message line (field 11) ends at 298.
    expectPlaced(encode::kCodierenWindow, {298, 169},
                 {
                     {1, "Wertebereich", 10, 7, 75, 63},
                     {2, "   1 .. 15", 18, 22, 0, 0},
                     {3, "   16 .. 255", 18, 36, 0, 0},
                     {4, "   256 .. 65535", 18, 49, 55, 10},
                     {5, "", 90, 7, 201, 25},
                     {6, "   Zufallszahl", 192, 16, 93, 10},
                     {7, "", 147, 15, 17, 12},
                     {8, "Zahlenbasis", 99, 16, 0, 0},
                     {9, "Übersetze :", 111, 49, 0, 0},
                     {10, "", 155, 48, 0, 0},
                     {11, "", 153, 34, 145, 10},
                     {12, "", 155, 48, 38, 12},
                     {13, "", 154, 69, 77, 12},
                     {14, "", 238, 70, 53, 10},
                     {15, "", 236, 66, 58, 17},
                     {16, "Eingabe prüfen", 152, 90, 71, 14},
                     {17, "Statistik", 13, 90, 100, 71},
                     {18, "", 16, 100, 0, 0},
                     {19, "Aufgaben insgesamt", 34, 100, 70, 10},
                     {20, "", 112, 111, -98, 0},
                     {21, "", 16, 117, 0, 0},
                     {22, "richtig (1 .. 15)", 34, 117, 0, 0},
                     {23, "", 16, 130, 0, 0},
                     {24, "richtig (16 .. 255)", 34, 130, 0, 0},
                     {25, "", 16, 144, 0, 0},
                     {26, "richtig (256 .. 65535)", 34, 144, 0, 0},
                     {27, "Programm beenden", 150, 146, 71, 14},
                 });
}

// The first seven rows equal those of the encoding window. The statistics group has the same
// places and captions there too, but its numbers are one lower here: 16 to 25 instead of 17 to 26.
// From field 8 on, a number can't be carried over from one window to the other.
TEST(LayoutTable, TheDecodingWindow) {
    // 301 wide: the group around the base (field 5) ends at 291, and 10 units of margin
    // stand beside it as on the left.
    expectPlaced(decode::kCodierenToDezWindow, {301, 169},
                 {
                     {1, "Wertebereich", 10, 7, 75, 63},
                     {2, "   1 .. 15", 18, 22, 0, 0},
                     {3, "   16 .. 255", 18, 36, 0, 0},
                     {4, "   256 .. 65535", 18, 49, 55, 10},
                     {5, "", 90, 7, 201, 25},
                     {6, "   Zufallszahl", 192, 16, 93, 10},
                     {7, "", 147, 15, 17, 12},
                     {8, "", 134, 36, 115, 10},
                     {9, "", 134, 69, 37, 12},
                     {10, "Zahlenbasis", 99, 16, 0, 0},
                     {11, "Übersetze :", 91, 49, 0, 0},
                     {12, "", 134, 46, 107, 12},
                     {13, "", 135, 47, 70, 12},
                     {14, "", 184, 66, 58, 17},
                     {15, "", 187, 70, 53, 10},
                     {16, "Statistik", 13, 90, 100, 71},
                     {17, "", 16, 100, 0, 0},
                     {18, "Aufgaben insgesamt", 34, 100, 70, 10},
                     {19, "", 112, 111, -98, 0},
                     {20, "", 16, 117, 0, 0},
                     {21, "richtig (1 .. 15)", 34, 117, 0, 0},
                     {22, "", 16, 130, 0, 0},
                     {23, "richtig (16 .. 255)", 34, 130, 0, 0},
                     {24, "", 16, 144, 0, 0},
                     {25, "richtig (256 .. 65535)", 34, 144, 0, 0},
                     {26, "Eingabe prüfen", 132, 90, 71, 14},
                     {27, "Programm beenden", 150, 146, 71, 14},
                 });
}

TEST(LayoutTable, TheCalculator) {
    // The rows follow the places on the window, not the field numbers. In the powers column the
    // texts step by 11 from y 40 to 194, but the last stands at 204, not 205, and the one at 194
    // has x 129 instead of 128. The buttons are up to one unit lower than their texts. Keep the
    // listed values; a formula would miss these exceptions.
    expectPlaced(calculator::kTrWindow, {177, 217},
                 {
                     {1, "", 3, 6, 171, 12},
                     {2, "", 5, 8, 166, 8},
                     {3, "", 5, 25, 105, 175},
                     {4, "", 6, 27, 0, 0},
                     {5, "Potenzen zur Basis", 113, 26, 0, 0},
                     {6, "", 20, 39, 0, 0},
                     {9, "", 161, 26, 0, 0},
                     {10, "Gespeichert:", 13, 54, 0, 0},
                     {11, "", 46, 54, 0, 0},
                     // The keypad.
                     {20, "F1", 13, 62, 15, 15},
                     {14, "M", 34, 62, 15, 15},
                     {15, "MR", 54, 62, 15, 15},
                     {16, "C", 86, 62, 15, 15},
                     {21, "7", 13, 83, 15, 15},
                     {22, "8", 34, 83, 15, 15},
                     {23, "9", 54, 83, 15, 15},
                     {24, "DIV", 86, 83, 15, 15},
                     {28, "4", 13, 104, 15, 15},
                     {29, "5", 34, 104, 15, 15},
                     {30, "6", 54, 104, 15, 15},
                     {31, "*", 86, 104, 15, 15},
                     {36, "1", 13, 126, 15, 15},
                     {37, "2", 34, 126, 15, 15},
                     {38, "3", 54, 126, 15, 15},
                     {39, "-", 86, 126, 15, 15},
                     {43, "0", 13, 149, 15, 15},
                     {62, "=", 34, 149, 36, 15},
                     {44, "+", 86, 149, 15, 15},
                     {61, "y^x", 62, 170, 15, 15},
                     {49, "MOD", 86, 170, 15, 15},
                     // The powers column, k = 1 to 16: the text field, then its button.
                     {7, "", 128, 40, 0, 0},
                     {8, "", 155, 40, 15, 8},
                     {13, "", 128, 51, 0, 0},
                     {12, "", 155, 51, 15, 8},
                     {17, "", 128, 62, 0, 0},
                     {18, "", 155, 63, 15, 8},
                     {19, "", 128, 73, 0, 0},
                     {27, "", 155, 73, 15, 8},
                     {25, "", 128, 84, 0, 0},
                     {26, "", 155, 85, 15, 8},
                     {32, "", 128, 95, 0, 0},
                     {33, "", 155, 96, 15, 8},
                     {34, "", 128, 106, 0, 0},
                     {35, "", 155, 107, 15, 8},
                     {41, "", 128, 117, 0, 0},
                     {40, "", 155, 118, 15, 8},
                     {42, "", 128, 128, 0, 0},
                     {46, "", 155, 129, 15, 8},
                     {45, "", 128, 139, 0, 0},
                     {48, "", 155, 140, 15, 8},
                     {47, "", 128, 150, 0, 0},
                     {51, "", 155, 151, 15, 8},
                     {50, "", 128, 161, 0, 0},
                     {53, "", 155, 162, 15, 8},
                     {52, "", 128, 172, 0, 0},
                     {55, "", 155, 173, 15, 8},
                     {54, "", 128, 183, 0, 0},
                     {60, "", 155, 184, 15, 8},
                     {56, "", 129, 194, 0, 0},
                     {57, "", 155, 195, 15, 8},
                     {58, "", 128, 204, 0, 0},
                     {59, "", 155, 205, 15, 8},
                 });
}

TEST(LayoutTable, TheCalculatorsHelp) {
    // The first six lines step by 15 from y 5 to 80; the seventh, at 107, is set apart from them.
    expectPlaced(calculator::kHilfeWindow, {396, 146},
                 {
                     {1, "", 9, 5, 335, 10},
                     {2, "", 9, 20, 335, 10},
                     {3, "", 9, 35, 335, 10},
                     {4, "", 9, 50, 335, 10},
                     {5, "", 9, 65, 335, 10},
                     {6, "", 9, 80, 335, 10},
                     {7, "", 9, 107, 335, 10},
                     {8, "Ok", 141, 124, 0, 0},
                 });
}

TEST(LayoutTable, TheHints) {
    // Fields 2 to 4 have no caption in the layout, since HINWEISE fills them when it runs. The
    // button's size is 0 by 0, although its position is fixed.
    expectPlaced(hints::kHints, {363, 96},
                 {
                     {1, "", 11, 10, 344, 50},
                     {2, "", 13, 14, 0, 0},
                     {3, "", 12, 27, 0, 0},
                     {4, "", 12, 44, 0, 0},
                     {5, "OK", 174, 67, 0, 0},
                 });
}

TEST(LayoutTable, TheSplash) {
    // 95 high: the outer panel's height.
    expectPlaced(splash::kSplash, {204, 95},
                 {
                     {0, "", 0, 0, 204, 95},
                     {0, "", 7, 6, 191, 83},
                     {1, "Tornavik", 10, 18, 182, 18},
                     {2, "", 14, 43, 178, 26},
                     {3, splash::kCredit, 12, 76, 182, 10},
                 });
}

// Lower-cases A to Z and nothing else, whatever the locale: "Tornavik" becomes "tornavik", while
// the bytes of an umlaut pass through unchanged.
std::string folded(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        // The sum is an int, hence the cast: 'T' is 84, and 84 - 65 + 97 = 116 is 't'.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return s;
}

// The picture beside the labels says what they do not.
TEST(LayoutTable, TheSplashPictureRepeatsNoLabel) {
    // Each of the picture's two lines is held against every label of the splash that has a
    // caption.
    for (const char* line : {resources::splashTitle, resources::splashCredit}) {
        for (const rt::ControlSpec& c : splash::kControls) {
            // An empty text is found at position 0 of any string, so the panels and the picture
            // control, which have no caption, would fail the check.
            if (c.text.empty()) continue;
            // Catches a label that occurs whole within the picture's line, in any mix of ASCII
            // case.
            EXPECT_EQ(folded(line).find(folded(c.text)), std::string::npos) << line;
            // The reverse case, a picture line that is only part of a longer label, which the
            // check above would let through.
            EXPECT_EQ(folded(c.text).find(folded(line)), std::string::npos) << line;
        }
    }
}

}  // namespace
}  // namespace tornavik::shell
