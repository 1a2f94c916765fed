// Each control's rectangle as the runtime computes it for a windowing system's text
// metrics: the layout's dialogue units, the sizes it leaves to the window system, what
// holds a text field, lines, and the scale of a screen.
#include <gtest/gtest.h>

#include <ostream>

#include "runtime/control_geometry.h"

namespace tornavik::rt {

void PrintTo(const ScreenRect& r, std::ostream* out) {
    *out << r.left << "," << r.top << " .. " << r.right << "," << r.bottom;
}

namespace {

// Round figures instead of a toolkit's: base units 8 × 16 for the window font, 6 × 12
// for a control's own font of 9 points; every character 7 pixels wide, lines 15 high
// (`grown`: a font made at a larger scale, every measure a little larger).
class FakeMetrics final : public TextMetrics {
  public:
    explicit FakeMetrics(int grown = 0) : grown_(grown) {}
    BaseUnits baseUnits(const Layout&, const Font& font) const override {
        return font.points == 9 ? BaseUnits{6, 12} : BaseUnits{8, 16};
    }
    int textWidth(const Layout&, const Font&, std::string_view text) const override {
        return 7 * static_cast<int>(text.size()) + grown_;
    }
    int fontHeight(const Layout&, const Font&) const override { return 15 + grown_; }
    ChoiceBox choiceBox(ControlKind) const override { return {12, 12, 10, 4}; }
    Extent captionExtent(const Layout& l, const Font& f, std::string_view caption) const override {
        return {textWidth(l, f, caption) + 1, fontHeight(l, f) + 1};
    }

  private:
    int grown_;
};

constexpr ControlSpec kControls[] = {
    // 0: a panel from x 20 to 120 (pixels 40 .. 240), y 0 to 50
    {.kind = ControlKind::Panel, .x = 20, .y = 0, .w = 100, .h = 50},
    // 1: a region inside it, x 30 to 60 (60 .. 120)
    {.kind = ControlKind::Region, .x = 30, .y = 2, .w = 30, .h = 20},
    // 2: a long text field in the region: it ends with the region
    {.kind = ControlKind::Text, .x = 35, .y = 4, .picture = "s40"},
    // 3: the same field in the panel only: it ends with the panel
    {.kind = ControlKind::Text, .x = 70, .y = 30, .picture = "s40"},
    // 4: a short one outside both: as wide as its picture
    {.kind = ControlKind::Text, .x = 2, .y = 60, .picture = "N3"},
    // 5: a long one outside both: it ends with the window (200 units, 400 pixels)
    {.kind = ControlKind::Text, .x = 150, .y = 60, .picture = "s100"},
    // 6: a label sized to its text
    {.kind = ControlKind::Fixed, .text = "Zahlenbasis", .x = 2, .y = 70},
    // 7: an entry sized to its picture, in a font of its own (whose base width counts)
    {.kind = ControlKind::Entry, .x = 2, .y = 80, .picture = "N5_", .font = {.points = 9}},
    // 8: a button sized to its caption
    {.kind = ControlKind::Button, .text = "&Ok", .x = 2, .y = 95},
    // 9: a radio sized to its box and caption
    {.kind = ControlKind::Radio, .text = "&16 .. 255", .x = 2, .y = 110},
    // 10: a line drawn leftwards and upwards, three pixels wide
    {.kind = ControlKind::Line, .x = 50, .y = 120, .w = -10, .h = -4, .lineWidth = 3},
    // 11: a sized control: exactly its units, both edges rounded (x 10.5 .. 48, y 7)
    {.kind = ControlKind::Fixed, .x = 7, .y = 4, .w = 25, .h = 9},
};
constexpr Layout kLayout{.name = "TEST$GEOMETRY", .w = 200, .h = 130, .controls = kControls};

TEST(ControlGeometry, EachKindOfControlGetsItsRectangle) {
    const FakeMetrics metrics;
    const std::vector<ScreenRect> rects = controlRects(kLayout, metrics);
    ASSERT_EQ(rects.size(), std::size(kControls));
    const struct {
        int index;
        ScreenRect expected;
    } cases[] = {
        {0, {40, 0, 240, 100}},
        {1, {60, 4, 120, 44}},
        {2, {70, 8, 120, 8 + 15}},      // 40 × 8 + 2 would reach 392: the region ends at 120
        {3, {140, 60, 240, 60 + 15}},   // the panel ends at 240
        {4, {4, 120, 4 + 26, 135}},     // 3 × 8 + 2
        {5, {300, 120, 400, 135}},      // the window ends at 400
        {6, {4, 140, 4 + 77, 155}},     // 11 characters of 7
        {7, {4, 160, 4 + 38, 184}},     // 5 × 6 + the frames and margins 8; 12 units high
        {8, {4, 190, 4 + 21 + 16, 218}},  // "&Ok" and a base width either side; 14 units
        {9, {4, 220, 4 + 12 + 10 + 64, 220 + 20}},  // box, gap, "16 .. 255" without "&"
        {10, {78, 230, 103, 243}},      // 80 .. 100 and 232 .. 240, 2 pixels of pen around
        {11, {14, 8, 64, 26}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(rects[static_cast<std::size_t>(c.index)], c.expected) << "control " << c.index;
        EXPECT_EQ(controlRect(kLayout, c.index, metrics), c.expected) << "control " << c.index;
    }
}

TEST(ControlGeometry, ABitmapFontKeepsItsDocumentedBaseUnits) {
    const FakeMetrics metrics;
    EXPECT_EQ(windowBaseUnits(kLayout, metrics), (BaseUnits{8, 16}));
    constexpr Layout sansSerif{.w = 204, .h = 95, .font = {.family = "MS Sans Serif", .points = 8}};
    EXPECT_EQ(windowBaseUnits(sansSerif, metrics), (BaseUnits{6, 13}));
    EXPECT_EQ(clientRect(sansSerif, BaseUnits{6, 13}), (ScreenRect{0, 0, 306, 154}));
}

// At 150 % every edge is scaled, and a text sized to its font holds the font made at that
// scale where it rounds larger than the logical size scaled.
TEST(ControlGeometry, AtAScaleEveryEdgeScalesAndTextsHoldTheirScaledFont) {
    const std::vector<ScreenRect> at144 =
        controlRects(kLayout, FakeMetrics(), 144, FakeMetrics(/*grown=*/10));
    EXPECT_EQ(at144[0], (ScreenRect{60, 0, 360, 150}));
    EXPECT_EQ(at144[11], (ScreenRect{21, 12, 96, 39}));
    // The label: 77 × 1.5 = 115.5 → 116 wide, 15 × 1.5 high; its font at 144 is 87 + 10 wide
    // (less) and 25 high (more).
    EXPECT_EQ(at144[6], (ScreenRect{6, 210, 6 + 116, 210 + 25}));
    // An entry keeps its scaled size: its font does not size its height.
    EXPECT_EQ(at144[7], (ScreenRect{6, 240, 63, 276}));
    EXPECT_EQ(scaledToDpi(-3, 144), -5);  // halves away from zero, as a line's margins need
}

}  // namespace
}  // namespace tornavik::rt
