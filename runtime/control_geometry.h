// Where each control of a window stands, in pixels, for the text metrics of the windowing
// system that draws it. The layout gives positions and sizes in dialogue units; where it
// leaves a size to the window system, the size that fits the control's content in its own
// font is the rule here, once for every windowing system, which only measures text for it
// (TextMetrics) and applies the rectangles it is given.
//
// Pure functions; TextMetrics is the windowing system's, called on the thread that asks.
#pragma once

#include <string_view>
#include <vector>

#include "runtime/layout.h"
#include "runtime/screen_geometry.h"

namespace tornavik::rt {

// An entry's frame, and the margin between it and its text, on either side, in pixels.
inline constexpr int kEntryFrame = 2;
inline constexpr int kEntryTextMargin = 2;

// What a windowing system measures for the geometry, in its pixels. `font` is a control's
// font as its layout gives it: where it names no face, size or weight, `layout`'s window
// font applies. Texts are UTF-8, as the layouts hold them.
class TextMetrics {
  public:
    // The box a check box or radio draws before its caption, the room between the two, and
    // what a caption's line needs above and below it.
    struct ChoiceBox {
        int width = 0;
        int height = 0;
        int gap = 0;
        int padding = 0;
    };
    struct Extent {
        int width = 0;
        int height = 0;
    };

    virtual BaseUnits baseUnits(const Layout& layout, const Font& font) const = 0;
    virtual int textWidth(const Layout& layout, const Font& font, std::string_view text) const = 0;
    virtual int fontHeight(const Layout& layout, const Font& font) const = 0;
    virtual ChoiceBox choiceBox(ControlKind kind) const = 0;
    // A check box's or radio's caption as the system lays it out beside its box.
    virtual Extent captionExtent(const Layout& layout, const Font& font,
                                 std::string_view caption) const = 0;

  protected:
    ~TextMetrics() = default;
};

// The base units a layout's controls are placed in: a bitmap font's documented ones, else
// the window font's as measured.
BaseUnits windowBaseUnits(const Layout& layout, const TextMetrics& metrics);

// The window's client area: the layout's size in its base units.
ScreenRect clientRect(const Layout& layout, BaseUnits base);

// Control `index`'s rectangle in its window's client area.
ScreenRect controlRect(const Layout& layout, int index, const TextMetrics& metrics);
// Every control's, in layout order.
std::vector<ScreenRect> controlRects(const Layout& layout, const TextMetrics& metrics);

// Logical pixels at `dpi` (96: 100 %), halves away from zero.
constexpr int scaledToDpi(int logical, int dpi) {
    return roundedQuotient(logical * dpi, 96);
}

// The same for a window drawn at `dpi` by a system that makes its fonts at the scaled
// size: each edge of the logical rectangle (measured by `logical`, at 96 DPI) scaled, and a
// text sized to its font at least as high, a label sized to its text at least as wide, as
// `scaled` measures them at `dpi`, since a font made at the scaled size rounds apart from
// the logical size scaled.
std::vector<ScreenRect> controlRects(const Layout& layout, const TextMetrics& logical, int dpi,
                                     const TextMetrics& scaled);

}  // namespace tornavik::rt
