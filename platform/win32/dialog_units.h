// Dialogue units and fonts on Win32.
//
// The rule is the one every windowing system here follows: a horizontal unit is a quarter
// of the window font's base width, a vertical unit an eighth of its base height, both in
// whole pixels, measured as the classic desktop measures them (the width is (the extent of
// "A…Za…z" / 26 + 1) / 2 in integer arithmetic, the height the font's character height).
// The system default gives 8 × 16 at 96 logical DPI, and a 177 × 217 layout is 354 × 434
// pixels.
//
// Everything is measured in logical pixels, at 96 DPI. The windows are per-monitor DPI
// aware: a window on a screen of another scale multiplies every logical pixel by the
// screen's DPI / 96 (fonts are made at the scaled size, not stretched), so its size in
// logical units stays the same and its text stays sharp.
//
// The layouts' faces ("MS Sans Serif", "Arial", "Arial Black" and the system default) are
// asked for by name; the system maps them to what it has.
//
// GUI thread only.
#pragma once

#include <windows.h>

#include "runtime/control_geometry.h"
#include "runtime/layout.h"
#include "runtime/screen_geometry.h"

namespace tornavik::win32 {

using rt::BaseUnits;
using rt::pixelsForPoints;

// A font handle that deletes its font.
class Font {
  public:
    Font() = default;
    explicit Font(HFONT font) : font_(font) {}
    ~Font();
    Font(Font&& other) noexcept : font_(other.font_) { other.font_ = nullptr; }
    Font& operator=(Font&& other) noexcept;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    HFONT get() const { return font_; }

  private:
    HFONT font_ = nullptr;
};

// The font a layout gives its window, at `dpi` (96: 100 %).
Font windowFont(const rt::Layout& layout, int dpi);
// A control's own font: `font` where it names a face, size or weight, else the window's
// (null: use the window's).
Font controlFont(const rt::Font& font, const rt::Layout& layout, int dpi);
// The base units a layout's controls are placed in, in logical pixels: the runtime's rule
// (rt::windowBaseUnits) over the fonts as the system makes them at 96 DPI.
BaseUnits windowBaseUnits(const rt::Layout& layout);

class DialogUnits {
  public:
    DialogUnits() = default;
    DialogUnits(BaseUnits base, int dpi) : base_(base), dpi_(dpi) {}

    // Logical pixels for a count of units: units × base / 4 (or / 8), rounded to the
    // nearest, halves away from zero.
    int x(int units) const { return rt::unitsToPixelsX(units, base_); }
    int y(int units) const { return rt::unitsToPixelsY(units, base_); }
    // Logical pixels to device pixels.
    int scale(int logical) const { return rt::scaledToDpi(logical, dpi_); }

    BaseUnits base() const { return base_; }
    int dpi() const { return dpi_; }

  private:
    BaseUnits base_{8, 16};
    int dpi_ = 96;
};

}  // namespace tornavik::win32
