// The rules of input and events: how one item of a thread's queue becomes the events its
// window's procedure sees. One function per kind of input; the step a click on a button,
// check box or radio begins with (move the focus, deliver Selected) is moveFocusAndSelect.
// Everything here runs on the thread that owns the window, holding the program lock.
#include <algorithm>

#include "runtime/cp1252.h"
#include "runtime/runtime_impl.h"

namespace tornavik::rt {
namespace {

// Whether Tab stops at control i: at every control that can take the focus, except that
// of an option's radios only the chosen one is a stop (the first that can take the focus
// while none is chosen), the arrow keys moving within the option; and a read-only entry is
// none, as there is nothing to type there (a click still puts the focus there).
bool isTabStop(const WindowModel& w, int i) {
    if (!canTakeFocus(w, i)) return false;
    const ControlState& c = w.control(i);
    if (c.spec->kind == ControlKind::Entry) return !c.spec->readOnly;
    if (c.spec->kind != ControlKind::Radio || c.parent < 0) return true;
    const int chosen = w.control(c.parent).choice;
    int first = -1;
    int number = 0;
    for (int j = 0; j < static_cast<int>(w.controls.size()); ++j) {
        const ControlState& r = w.control(j);
        if (r.spec->kind != ControlKind::Radio || r.parent != c.parent) continue;
        ++number;
        if (number == chosen && canTakeFocus(w, j)) return j == i;
        if (first < 0 && canTakeFocus(w, j)) first = j;
    }
    return first == i;
}

// The next Tab stop after `from` in creation order (`step` 1) or before it (-1), going
// round; from -1 the first or the last. -1 when there is none.
int nextInTabOrder(const WindowModel& w, int from, int step) {
    const int n = static_cast<int>(w.controls.size());
    const int start = from < 0 ? (step > 0 ? -1 : n) : from;
    for (int k = 1; k <= n; ++k) {
        const int i = ((start + step * k) % n + n) % n;
        if (isTabStop(w, i)) return i;
    }
    return -1;
}

void closeRequested(Runtime::Impl& rt, WindowModel& w, EventCode code) {
    rt.dispatch(w, Event{code, 0, 0});
    if (&w == rt.frame.get() && code == EventCode::CloseWindow) rt.closeDown();
    w.loopEnded = true;
}

// Moves the focus where the learner puts it. An edited entry that loses the focus is
// completed first (its text stored, Accepted); if that handler moves the focus, its choice
// wins. `tell`: the windowing system has not moved the focus itself.
void moveFocus(Runtime::Impl& rt, WindowModel& w, int target, bool tell, bool selectAll) {
    if (w.focus == target) return;
    if (w.focus >= 0) {
        ControlState& c = w.control(w.focus);
        if (c.spec->kind == ControlKind::Entry && c.edited) {
            c.edited = false;
            const auto bytes = fromUtf8(c.text).value_or(std::string());
            storeText(c.var, bytes);
            w.focusMovedByProgram = false;
            rt.dispatch(w, Event{EventCode::Accepted, c.spec->field, 0});
            if (w.focusMovedByProgram || !w.alive()) return;
        }
    }
    w.focus = target;
    w.pendingSelected = target;
    if (tell) rt.ws.setFocus(w.id, target, selectAll);
}

// The step every click on a control begins with: the focus moves to it and it gets
// Selected. False when the loop no longer runs, so the click has no further effect.
bool moveFocusAndSelect(Runtime::Impl& rt, WindowModel& w, int target) {
    moveFocus(rt, w, target, true, false);
    flushSelected(rt, w);
    return w.alive();
}

void pressButton(Runtime::Impl& rt, WindowModel& w, int i) {
    if (!moveFocusAndSelect(rt, w, i)) return;
    const ControlSpec& spec = *w.control(i).spec;
    if (spec.closesWindow) {
        closeRequested(rt, w, EventCode::CloseWindow);
        return;
    }
    rt.dispatch(w, Event{EventCode::Accepted, spec.field, 0});
}

void toggleCheck(Runtime::Impl& rt, WindowModel& w, int i) {
    if (!moveFocusAndSelect(rt, w, i)) return;
    ControlState& c = w.control(i);
    c.checked = !c.checked;
    c.var.setNumber(c.checked ? 1 : 0);
    rt.syncControl(w, i);
    rt.dispatch(w, Event{EventCode::Accepted, c.spec->field, 0});
}

void chooseRadio(Runtime::Impl& rt, WindowModel& w, int i) {
    if (!moveFocusAndSelect(rt, w, i)) return;
    ControlState& c = w.control(i);
    if (c.parent < 0) return;
    ControlState& option = w.control(c.parent);
    const int number = radioNumber(w, i);
    if (option.choice == number) return;  // no change, no event
    option.choice = number;
    if (option.var.isNumber()) {
        storeText(option.var, c.spec->value);
    } else {
        option.var.setText(c.spec->value);
    }
    rt.syncControl(w, c.parent);
    rt.dispatch(w, Event{EventCode::Accepted, option.spec->field, 0});
}

// --- one function per kind of input

void onTextEdited(Runtime::Impl& rt, WindowModel& w, const Input& in) {
    if (!canTakeFocus(w, in.index)) return;
    ControlState& c = w.control(in.index);
    if (c.spec->kind != ControlKind::Entry) return;
    const auto accepted = applyEntryRules(entryRules(*c.spec), in.text);
    if (!accepted) {
        rt.ws.updateControl(w.id, in.index, c.shown);  // put the screen back
        return;
    }
    c.text = *accepted;
    c.shown.text = c.text;
    c.edited = true;
}

void onFocusMoved(Runtime::Impl& rt, WindowModel& w, const Input& in) {
    if (!canTakeFocus(w, in.index)) return;
    moveFocus(rt, w, in.index, false, false);
}

// Tab and Shift+Tab: the next control in creation order that can take the focus. Tab into
// an entry selects its text.
void onFocusStep(Runtime::Impl& rt, WindowModel& w, const Input& in) {
    const int target = nextInTabOrder(w, w.focus, in.code < 0 ? -1 : 1);
    if (target < 0) return;
    moveFocus(rt, w, target, true, w.control(target).spec->kind == ControlKind::Entry);
}

// An arrow key on a radio: the next radio of the same option that can take the focus
// (`in.code` 1) or the one before (-1), going round, chosen as a click chooses it.
void onGroupStep(Runtime::Impl& rt, WindowModel& w, const Input& in) {
    if (!canTakeFocus(w, w.focus) || (in.code != 1 && in.code != -1)) return;
    const ControlState& c = w.control(w.focus);
    if (c.spec->kind != ControlKind::Radio || c.parent < 0) return;
    const int n = static_cast<int>(w.controls.size());
    for (int k = 1; k < n; ++k) {
        const int j = ((w.focus + in.code * k) % n + n) % n;
        const ControlState& r = w.control(j);
        if (r.spec->kind == ControlKind::Radio && r.parent == c.parent && canTakeFocus(w, j)) {
            chooseRadio(rt, w, j);
            return;
        }
    }
}

void onClicked(Runtime::Impl& rt, WindowModel& w, const Input& in) {
    if (!canTakeFocus(w, in.index)) return;
    switch (w.control(in.index).spec->kind) {
        case ControlKind::Button:
            pressButton(rt, w, in.index);
            break;
        case ControlKind::Entry:
            moveFocus(rt, w, in.index, true, false);
            break;
        case ControlKind::Check:
            toggleCheck(rt, w, in.index);
            break;
        case ControlKind::Radio:
            chooseRadio(rt, w, in.index);
            break;
        default:
            break;
    }
}

void onMenuChosen(Runtime::Impl& rt, WindowModel& w, const Input& in) {
    for (const auto& m : w.layout->menu) {
        if (m.field != in.code || m.dropDown) continue;
        if (m.closesWindow) {
            closeRequested(rt, w, EventCode::CloseWindow);
            return;
        }
        rt.dispatch(w, Event{EventCode::Accepted, m.field, 0});
    }
}

void onAlertKey(Runtime::Impl& rt, WindowModel& w, const Input& in) {
    if (std::find(w.alertKeys.begin(), w.alertKeys.end(), in.code) != w.alertKeys.end()) {
        rt.dispatch(w, Event{EventCode::AlertKey, 0, in.code});
    }
}

void onCloseBox(Runtime::Impl& rt, WindowModel& w) {
    if (w.layout->systemMenu) {
        closeRequested(rt, w, EventCode::CloseWindow);
    } else if (const int way = soleWayOut(w); way >= 0 && canTakeFocus(w, way)) {
        pressButton(rt, w, way);
    }
}

// The MDI keys, in the frame or a child. The children stand front to back in the order in
// which they were last active. Ctrl+F6 activates the child behind the active one and sends
// that one to the back; Ctrl+Shift+F6 brings the rearmost forward; so each steps through
// every child in turn, one the other way round. Children that take no input are passed
// over. Ctrl+F4 acts as the active child's close box. False for any other key.
bool onMdiKey(Runtime::Impl& rt, WindowModel& w, int code) {
    if (w.layout->kind == WindowKind::Plain) return false;
    if (code != key::NextChild && code != key::PreviousChild && code != key::CloseChild)
        return false;
    WindowModel* active = rt.activeWindow();
    if (active != nullptr && active->layout->kind != WindowKind::MdiChild) active = nullptr;
    if (code == key::CloseChild) {
        if (active == &w) {
            onCloseBox(rt, w);
        } else if (active != nullptr && rt.takesInput(*active)) {
            // Another thread's window: its close box is its own input.
            rt.post(*active->thread,
                    Item{Item::Kind::Input, active->id, Input{Input::Kind::CloseBox, -1, 0, {}},
                         EventCode::None});
        }
        return true;
    }
    std::vector<WindowModel*> order;
    for (auto a = rt.activations.rbegin(); a != rt.activations.rend(); ++a) {
        for (const auto& c : rt.openWindows) {
            if (c->id == a->window && c->layout->kind == WindowKind::MdiChild && rt.takesInput(*c))
                order.push_back(c.get());
        }
    }
    if (order.empty() || (order.size() == 1 && order.front() == active)) return true;
    if (code == key::NextChild) {
        const auto at = std::find(order.begin(), order.end(), active);
        WindowModel* next = at == order.end() || at + 1 == order.end() ? order.front() : *(at + 1);
        rt.activate(*next);
        if (at != order.end()) rt.sendToBack(*active);
    } else {
        rt.activate(*order.back());
    }
    return true;
}

// A button's key acts as a click on the button; any other key the window binds is an
// alert key.
void onKeyPressed(Runtime::Impl& rt, WindowModel& w, const Input& in) {
    if (onMdiKey(rt, w, in.code)) return;
    for (int b = 0; b < static_cast<int>(w.controls.size()); ++b) {
        const ControlSpec& spec = *w.control(b).spec;
        if (spec.kind == ControlKind::Button && spec.key == in.code && spec.key != 0 &&
            canTakeFocus(w, b)) {
            pressButton(rt, w, b);
            return;
        }
    }
    if (const int way = soleWayOut(w); in.code == key::Esc && way >= 0) {
        if (canTakeFocus(w, way)) pressButton(rt, w, way);
        return;
    }
    onAlertKey(rt, w, in);
}

void onInput(Runtime::Impl& rt, WindowModel& w, const Input& in) {
    // A disabled window, or a child of a disabled frame, takes no input at all.
    if (!rt.takesInput(w)) {
        if (in.kind == Input::Kind::Activated) rt.refuseActivation();
        return;
    }
    switch (in.kind) {
        case Input::Kind::TextEdited:
            onTextEdited(rt, w, in);
            break;
        case Input::Kind::FocusMoved:
            onFocusMoved(rt, w, in);
            break;
        case Input::Kind::FocusStep:
            onFocusStep(rt, w, in);
            break;
        case Input::Kind::GroupStep:
            onGroupStep(rt, w, in);
            break;
        case Input::Kind::Clicked:
            onClicked(rt, w, in);
            break;
        case Input::Kind::MenuChosen:
            onMenuChosen(rt, w, in);
            break;
        case Input::Kind::KeyPressed:
            onKeyPressed(rt, w, in);
            break;
        case Input::Kind::MouseClicked:
            onAlertKey(rt, w, in);
            break;
        case Input::Kind::CloseBox:
            onCloseBox(rt, w);
            break;
        case Input::Kind::Activated:
            rt.activate(w);
            break;
    }
}

void onPosted(Runtime::Impl& rt, WindowModel& w, EventCode code) {
    if (code == EventCode::CloseWindow || code == EventCode::CloseDown) {
        closeRequested(rt, w, code);
        return;
    }
    rt.dispatch(w, Event{code, 0, 0});
}

}  // namespace

void processItem(Runtime::Impl& rt, WindowModel& loop, Item& item) {
    WindowModel* target = nullptr;
    for (auto& w : loop.thread->windows) {
        if (w->id == item.window) target = w.get();
    }
    // Items for a window that has closed, or for one below the running loop, lapse.
    if (target != &loop) {
        if (target != nullptr && item.kind == Item::Kind::Input &&
            item.input.kind == Input::Kind::Activated) {
            rt.refuseActivation();  // a window below another of its thread takes no input
        }
        return;
    }
    switch (item.kind) {
        case Item::Kind::WindowClosed:
            return;
        case Item::Kind::Timer:
            rt.dispatch(loop, Event{EventCode::Timer, 0, 0});
            break;
        case Item::Kind::Posted:
            onPosted(rt, loop, item.code);
            break;
        case Item::Kind::Input:
            onInput(rt, loop, item.input);
            break;
    }
    flushSelected(rt, loop);
}

void flushSelected(Runtime::Impl& rt, WindowModel& w) {
    while (w.pendingSelected >= 0 && w.alive()) {
        const int i = w.pendingSelected;
        w.pendingSelected = -1;
        if (w.focus != i) continue;
        rt.dispatch(w, Event{EventCode::Selected, w.control(i).spec->field, 0});
    }
}

void giveFirstFocus(Runtime::Impl& rt, WindowModel& w) {
    if (w.focus >= 0) return;
    const int first = nextInTabOrder(w, -1, 1);
    if (first < 0) return;
    w.focus = first;
    w.pendingSelected = first;
    rt.ws.setFocus(w.id, first, true);
}

}  // namespace tornavik::rt
