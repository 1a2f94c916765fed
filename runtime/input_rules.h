// The few rules a windowing system applies to the learner's raw input before it reports
// it, written once for every windowing system (headless, Qt, Win32) and its test drivers.
// What the reported input then does is the runtime's event rules.
#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "runtime/events.h"
#include "runtime/layout.h"
#include "runtime/windowing_system.h"

namespace tornavik::rt {

// Whether `code` is one of the keys the window binds (WindowView::keys): such a key is
// reported as KeyPressed before any control sees it.
inline bool bindsKey(const std::vector<int>& keys, int code) {
    return code != 0 && std::find(keys.begin(), keys.end(), code) != keys.end();
}

// Alt+F4 is the close box's key; the runtime says what the close box does.
inline bool isCloseBoxKey(int code) {
    return code == (key::Alt | key::F4);
}

// Tab and Shift+Tab move the focus in the runtime's order: the step of FocusStep, 1 or -1;
// 0 for every other key, Ctrl+Tab and Alt+Tab among them.
inline int focusStep(int code) {
    if ((code & 0xFF) != key::Tab || (code & (key::Ctrl | key::Alt)) != 0) return 0;
    return (code & key::Shift) != 0 ? -1 : 1;
}

// Where a key goes that the learner presses in a window that takes input, in this order:
// a key the window binds (KeyPressed, before any control sees it), Alt+F4 (the close box),
// Tab and Shift+Tab (FocusStep: the runtime's order); nothing: the control with the focus
// has it (pressesFocused says what Enter and Space do there).
inline std::optional<Input> routeKey(const std::vector<int>& keys, int code) {
    if (bindsKey(keys, code)) return Input{Input::Kind::KeyPressed, -1, code, {}};
    if (isCloseBoxKey(code)) return Input{Input::Kind::CloseBox, -1, 0, {}};
    if (const int step = focusStep(code); step != 0)
        return Input{Input::Kind::FocusStep, -1, step, {}};
    return std::nullopt;
}

// The arrow keys on a radio move within its option, as on the desktop: the step of
// GroupStep, 1 for Down and Right, -1 for Up and Left. 0 for every other key, for an
// arrow with a modifier, and while the focus is on anything but a radio (an entry's arrows
// move its caret).
inline int groupStep(ControlKind focused, int code) {
    if (focused != ControlKind::Radio) return 0;
    switch (code) {
        case key::Down:
        case key::Right:
            return 1;
        case key::Up:
        case key::Left:
            return -1;
        default:
            return 0;
    }
}

// The button that Enter presses wherever the focus is in its window: drawn as the
// window's default button.
inline bool isDefaultButton(const ControlSpec& spec) {
    return spec.kind == ControlKind::Button && spec.key == key::Enter;
}

// Whether a control of this kind takes the focus at all (the Tab order also passes over
// hidden and disabled ones): entries, check boxes, radios and buttons.
inline bool takesFocus(ControlKind kind) {
    return kind == ControlKind::Entry || kind == ControlKind::Check || kind == ControlKind::Radio ||
           kind == ControlKind::Button;
}

// Whether `code`, pressed while a control of `kind` has the focus and no binding takes
// it, presses that control as a click would: Enter a button, Space a button, check box or
// radio; neither with a modifier.
inline bool pressesFocused(ControlKind kind, int code) {
    if (code == key::Enter) return kind == ControlKind::Button;
    if (code == key::Space) {
        return kind == ControlKind::Button || kind == ControlKind::Check ||
               kind == ControlKind::Radio;
    }
    return false;
}

// A window without a frame whose controls take no focus (the splash) shows over its owner
// without taking the activation from it: the window active before keeps the keyboard, so
// the frame's menu answers its keys at once. A click on it activates it as on any window.
inline bool opensActive(const Layout& layout) {
    if (layout.border != Border::None) return true;
    return std::any_of(layout.controls.begin(), layout.controls.end(),
                       [](const ControlSpec& c) { return takesFocus(c.kind); });
}

}  // namespace tornavik::rt
