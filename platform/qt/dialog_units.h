// Dialogue units and the one table of font substitutes.
//
// Layouts place their controls in dialogue units of the window's own font: a horizontal
// unit is a quarter of the font's average character width, a vertical unit an eighth of
// its height. Converting through the real font metrics keeps every window in proportion
// at any screen resolution and scale factor.
//
// The layouts name the fonts of the desktop they were drawn on ("Arial", "Arial Black",
// "MS Sans Serif"); we draw them with the free fonts Debian installs.
#pragma once

#include <QFont>
#include <QRect>

#include "runtime/layout.h"

namespace tornavik::qt {

// The installed font that stands in for `font`; where it names no family or no size,
// those of `windowFont` apply.
QFont substituteFont(const rt::Font& font, const QFont& windowFont);

// The font of a window: its layout's own, else the system default (8 point).
QFont windowFont(const rt::Layout& layout);

class DialogUnits {
  public:
    explicit DialogUnits(const QFont& font);

    // Pixels for a horizontal or vertical count of units, rounded to the nearest.
    int x(int units) const;
    int y(int units) const;
    QRect rect(int x, int y, int w, int h) const;

    // The font's average character width and its height, in pixels.
    double charWidth() const { return charWidth_; }
    double charHeight() const { return charHeight_; }

  private:
    double charWidth_;
    double charHeight_;
};

}  // namespace tornavik::qt
