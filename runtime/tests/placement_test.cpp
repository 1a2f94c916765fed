// Where a window opens that its layout does not place, or places centred over another:
// the rules every windowing system applies.
#include <gtest/gtest.h>

#include <array>
#include <ostream>

#include "runtime/screen_geometry.h"

namespace tornavik::rt {
namespace {

TEST(CascadeRule, EachNextOneACaptionFurtherBackToTheTopLeftAtTheEdge) {
    struct Step {
        int width, height;
        int x, y;
    };
    const ScreenRect area{10, 20, 210, 170};
    const std::array steps = {
        Step{100, 50, 10, 20},   // the first at the top left
        Step{100, 50, 30, 40},   // a caption (20) down and right
        Step{100, 50, 50, 60},
        Step{100, 100, 10, 20},  // 80 + 100 would reach below the area
        Step{100, 50, 30, 40},   // and on from there
        Step{181, 50, 10, 20},   // 50 + 181 would reach beyond the right edge
        Step{200, 150, 10, 20},  // exactly the area
    };
    Cascade cascade;
    for (const auto& s : steps) {
        const ScreenRect at = cascade.next(area, s.width, s.height, 20);
        EXPECT_EQ(at.left, s.x) << s.width << " x " << s.height;
        EXPECT_EQ(at.top, s.y) << s.width << " x " << s.height;
        EXPECT_EQ(at.width(), s.width);
    }
    // An area that moved on: its own top left, never outside it.
    const ScreenRect moved = cascade.next({300, 300, 400, 400}, 50, 50, 20);
    EXPECT_EQ(moved.left, 300);
    EXPECT_EQ(moved.top, 300);
}

// Windows cascade in the frame's client area, below its caption and menu bar; where that
// lies off the screen, on the screen.
TEST(CascadeRule, TheAreaIsTheFramesClientAreaOnTheScreen) {
    const ScreenRect screen{0, 0, 1280, 1000};
    EXPECT_EQ(cascadeArea({4, 52, 1276, 996}, screen), (ScreenRect{4, 52, 1276, 996}));
    EXPECT_EQ(cascadeArea({-8, 44, 1288, 1008}, screen), (ScreenRect{0, 44, 1280, 1000}));
    EXPECT_EQ(cascadeArea({1300, 10, 1500, 200}, screen), screen);
}

TEST(CentredRule, CentredOverItsWindowAndKeptOnTheScreen) {
    const ScreenRect screen{0, 0, 1280, 1000};
    const struct {
        const char* what;
        ScreenRect target;
        int width, height;
        ScreenRect expected;
    } cases[] = {
        // The centre of 0 .. 799 is 399; 300 wide: 399 - 149.
        {"centred", {0, 0, 800, 600}, 300, 200, {250, 200, 550, 400}},
        {"odd sizes round as the desktop does", {0, 0, 801, 601}, 301, 201, {250, 200, 551, 401}},
        {"near the right edge: moved onto the screen", {1100, 100, 1280, 200}, 400, 300,
         {880, 0, 1280, 300}},
        {"larger than the screen: its top left on it", {0, 0, 1280, 1000}, 1400, 1100,
         {0, 0, 1400, 1100}},
    };
    for (const auto& c : cases) {
        const ScreenRect r = centredOver(c.target, c.width, c.height, screen);
        EXPECT_EQ(r, c.expected) << c.what << ": " << r.left << "," << r.top;
    }
}

}  // namespace
}  // namespace tornavik::rt
