// Each kind of control on the screen: the widget it is made as, and how that widget shows
// what the runtime tells it. The window places the widgets where the runtime says (rt::controlRects), names them
// for a screen reader (accessible_names.h) and reports what the learner does.
#pragma once

#include <QFont>
#include <QWidget>
#include <functional>
#include <string>

#include "platform/qt/dialog_units.h"
#include "runtime/layout.h"
#include "runtime/windowing_system.h"

namespace tornavik::qt {

// What the learner does to a control: Clicked, or TextEdited with the entry's text.
using ControlInput = std::function<void(rt::Input::Kind kind, std::string text)>;

// The widget for `spec` on `surface`, in `windowFont` unless the layout gives it a font
// of its own. Its signals call `input` for as long as `context` lives.
QWidget* makeControl(const rt::ControlSpec& spec, QWidget& surface, const DialogUnits& units,
                     const QFont& windowFont, QObject& context, ControlInput input);

// Shows the view's text or check mark on the widget of `spec` (an option's choice is its
// radios', which the window sets). An entry that is not enabled is shown as a display.
void showValue(QWidget& widget, const rt::ControlSpec& spec, const rt::ControlView& view);

// Whether the learner can use the widget (a disabled entry is shown as a read-only display).
bool usableOnScreen(const QWidget* widget);

}  // namespace tornavik::qt
