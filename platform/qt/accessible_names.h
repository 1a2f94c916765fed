// What a screen reader is told of a window's controls: which text labels a control, the
// group it belongs to, its name and description, whether it is announced at all, the
// order in which it is read, and what is said of it after a command.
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
// The captioned group that holds control `index`, or -1.
int groupOf(const AccessibleControls& controls, int index);
// What a screen reader calls the control: a text field what it shows, anything else its
// layout's name, its caption or the text that labels it.
QString accessibleName(const AccessibleControls& controls, int index);
// What it adds to the name: a text field's name in its layout, and the tooltip.
QString accessibleDescription(const AccessibleControls& controls, int index);
// Whether it is given the control at all.
bool announced(const AccessibleControls& controls, int index);
// The announced controls directly inside captioned group `group` (-1: the window) as a
// person reads them.
std::vector<QWidget*> readingOrder(const AccessibleControls& controls, int group);
// What a screen reader says for `indices` after a command, in one breath.
QString spokenText(const AccessibleControls& controls, const std::vector<int>& indices);

}  // namespace tornavik::qt
