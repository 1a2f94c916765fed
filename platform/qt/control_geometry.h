// Where a control stands on its window's surface, in pixels: its layout's position and
// size in the window's dialogue units, and where the layout leaves a size to the window
// system, the size that fits the control's content in its own font.
#pragma once

#include <QRect>
#include <QWidget>

#include "platform/qt/dialog_units.h"
#include "runtime/layout.h"

namespace tornavik::qt {

// `widget` is the control's widget, already given its font; `surface` the rectangle of the
// widget that holds the window's controls.
QRect controlGeometry(const rt::Layout& layout, int index, const DialogUnits& units,
                      const QWidget& widget, const QRect& surface);

}  // namespace tornavik::qt
