// What a screen reader is told of a window's controls: which text labels a control, its
// name and value, whether it is announced at all, and the order in which it is read.
// The accessible interfaces themselves are in accessibility.h.
#pragma once

#include <QString>
#include <QWidget>
#include <vector>

#include "platform/qt/dialog_units.h"
#include "runtime/layout.h"
#include "runtime/windowing_system.h"

namespace tornavik::qt {

// A window's controls as they stand on the screen. `labels` may be empty while labelOf
// fills it; every other function needs it.
struct AccessibleControls {
    const rt::Layout& layout;
    const std::vector<rt::ControlView>& views;
    const std::vector<QWidget*>& widgets;
    const std::vector<int>& labels;  // per control: the text that labels it, or -1
    const DialogUnits& units;
    const QWidget& surface;

    int count() const { return static_cast<int>(widgets.size()); }
    QWidget* control(int index) const {
        return index >= 0 && index < count() ? widgets[static_cast<std::size_t>(index)] : nullptr;
    }
};

// The text that labels control `index`, or -1.
int labelOf(const AccessibleControls& controls, int index);
// What a screen reader calls the control.
QString accessibleName(const AccessibleControls& controls, int index);
// What it reads of the control beside its name.
QString accessibleValue(const AccessibleControls& controls, int index);
// Whether it is given the control at all.
bool announced(const AccessibleControls& controls, int index);
// The announced controls as a person reads the window.
std::vector<QWidget*> readingOrder(const AccessibleControls& controls);

}  // namespace tornavik::qt
