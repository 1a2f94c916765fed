// Dialogue units and the one table of font substitutes.
//
// Layouts place their controls in dialogue units of the window's own font: a horizontal
// unit is a quarter of the font's base width, a vertical unit an eighth of its base
// height. Base units are whole pixels, computed as the desktop the layouts were drawn on
// computes them, so that a window is exactly as large as its designer saw it: the system
// default font gives 8 × 16 at 96 logical DPI, and a 177 × 217 layout is 354 × 434 pixels.
//
// Everything here is in logical pixels. Fonts are sized in pixels, never in points, so
// neither the screen's DPI nor a scale factor changes a window's logical size; they only
// make it sharper.
//
// The layouts name the fonts of the desktop they were drawn on ("Arial", "Arial Black",
// "MS Sans Serif", "Courier New" and the system default); we draw them with the Liberation
// fonts, which have Arial's and Courier New's metrics. Where those are missing the nearest
// installed font stands in, and the program says so once on standard error.
//
// GUI thread only.
#pragma once

#include <QFont>
#include <QRect>
#include <QStringList>
#include <string>

#include "runtime/layout.h"
#include "runtime/screen_geometry.h"

namespace tornavik::qt {

using rt::pixelsForPoints;

// The installed font that stands in for `font`; where it names no family or no size,
// those of `windowFont` apply.
QFont substituteFont(const rt::Font& font, const QFont& windowFont);

// The font of a window: its layout's own, else the system default (Liberation Sans at
// 14 pixels, whose base units are 8 × 16).
QFont windowFont(const rt::Layout& layout);

// The font the desktop draws its own parts in: menus, title bars, message boxes.
QFont desktopFont();

// A font's base units in whole pixels (rt::baseUnitsFrom its metrics).
using rt::BaseUnits;
BaseUnits measureBaseUnits(const QFont& font);

// The base units a layout's controls are placed in: the runtime's rule
// (rt::windowBaseUnits) over the fonts as the widgets draw them.
BaseUnits windowBaseUnits(const rt::Layout& layout);

class DialogUnits {
  public:
    explicit DialogUnits(BaseUnits base);

    // Pixels for a horizontal or vertical count of units: units × base / 4 (or / 8),
    // rounded to the nearest, halves away from zero.
    int x(int units) const;
    int y(int units) const;

    BaseUnits base() const { return base_; }

  private:
    BaseUnits base_;
};

// What to tell on standard error when the fonts the windows are drawn in are not among
// `installedFamilies`; empty when they are.
std::string missingFontNote(const QStringList& installedFamilies);

// Says missingFontNote() for the installed fonts on standard error, once per run.
void noteMissingFontsOnce();

}  // namespace tornavik::qt
