// What the learner does in a window, as the runtime's input: one function per message of
// the window's, and the messages of its standard controls (their subclass).

#include "platform/win32/win32_window.h"

#include <commctrl.h>

#include <algorithm>

#include "platform/win32/accessibility.h"
#include "platform/win32/key_codes.h"
#include "platform/win32/text.h"
#include "platform/win32/window_classes.h"
#include "platform/win32/window_host.h"
#include "runtime/input_rules.h"
#include "runtime/picture.h"

namespace tornavik::win32 {

using rt::ControlKind;

// Turns window messages into rt::Input values and passes them to the windowing system. A control's
// messages enter at controlProc, whose subclass data is the owning Win32Window and whose index is
// the control's place in the layout, and go on to handleControl. The window's own messages enter
// at handle, where a handler's empty optional leaves the message to defaultProc. Typed text comes
// back to the window as a WM_COMMAND notification and is settled in entryChanged. Two flags are
// shared throughout: applying_ marks changes made by the code itself, and inputEnabled_ gates
// clicks and keys.
LRESULT CALLBACK controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR index,
                             DWORD_PTR data) {
    auto* w = reinterpret_cast<Win32Window*>(data);
    // The subclass has to come off before the control is gone. The message still goes down the
    // chain, so the control's own cleanup runs.
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(hwnd, controlProc, index);
        return DefSubclassProc(hwnd, message, wParam, lParam);
    }
    return w->handleControl(static_cast<int>(index), hwnd, message, wParam, lParam);
}

void Win32Window::report(rt::Input::Kind kind, int index, int code, std::string text) {
    // What the entry shows now, for the names that put it in (the task's base).
    if (kind == rt::Input::Kind::TextEdited && index >= 0 && index < controlCount()) {
        views_[static_cast<std::size_t>(index)].text = text;
        namesChanged(index);
    }
    // The text is moved out only here, after views_ has taken its copy.
    system_.report(id_, rt::Input{kind, index, code, std::move(text)});
}


// Runs once the control already shows the new text, so a refusal means putting text back.
// lastEntryText_ holds what was last accepted and is what the new text is compared with. The edit
// is taken whole, taken in part, or undone.
void Win32Window::entryChanged(int index) {
    HWND c = control(index);
    const rt::ControlSpec& spec = layout_->controls[static_cast<std::size_t>(index)];
    const rt::EntryRules rules = rt::entryRules(spec);
    const std::wstring text = windowText(c);
    std::wstring& last = lastEntryText_[static_cast<std::size_t>(index)];
    // SetWindowTextW can send EN_CHANGE before it returns; applying_ makes onCommand ignore it, or
    // entryChanged would call itself. Setting the text also loses the caret, so it is placed
    // again, with equal start and end to select nothing.
    const auto set = [&](const std::wstring& shown, std::size_t caret) {
        applying_ = true;
        SetWindowTextW(c, shown.c_str());
        SendMessageW(c, EM_SETSEL, caret, caret);
        applying_ = false;
    };
    if (const auto accepted = rt::applyEntryRules(rules, utf8(text))) {
        const std::wstring shown = wide(*accepted);
        if (shown != text) {
            // The caret is read before the text is replaced. With rules that upper-case, "Ab" is
            // accepted as "AB", differs from what is shown, and is rewritten with the caret still
            // at 2. A caret beyond the new text is cut back to its end.
            DWORD start = 0, end = 0;
            SendMessageW(c, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
            set(shown, std::min<std::size_t>(end, shown.size()));  // upper-cased
        }
        last = shown;
        report(rt::Input::Kind::TextEdited, index, 0, *accepted);
        return;
    }
    // A paste keeps what the rules admit of it.
    const rt::EntryEdit edit = rt::editIntoEntry(rules, utf8(last), utf8(text));
    const auto& pasted = edit.inserted;
    if (!pasted) {
        set(last, edit.front);
        MessageBeep(MB_OK);
        return;
    }
    const std::wstring shown = wide(pasted->text);
    set(shown, std::min(pasted->caret, shown.size()));
    last = shown;
    // A paste admitted in part both beeps and is reported, with the text as it was kept.
    if (pasted->dropped) MessageBeep(MB_OK);
    report(rt::Input::Kind::TextEdited, index, 0, pasted->text);
}

// A return inside the switch keeps the message from the standard control; a break lets the control
// have it through DefSubclassProc.
LRESULT Win32Window::handleControl(int index, HWND hwnd, UINT message, WPARAM wParam,
                                   LPARAM lParam) {
    const auto kind = layout_->controls[static_cast<std::size_t>(index)].kind;
    const bool button =
        kind == ControlKind::Button || kind == ControlKind::Check || kind == ControlKind::Radio;
    switch (message) {
        case WM_GETOBJECT:
            if (const LRESULT answer = answerAccessibilityQuery(hwnd, wParam, lParam)) return answer;
            break;
        case WM_SETFOCUS:
            // An entry the learner clicks into has the focus; buttons, check boxes and
            // radios report the click, and the runtime moves the focus itself.
            if (!applying_ && !closing_ && kind == ControlKind::Entry && index != runtimeFocus_ &&
                inputEnabled_) {
                // Set before the report, so the same focus arriving again is not reported twice.
                runtimeFocus_ = index;
                report(rt::Input::Kind::FocusMoved, index);
            }
            break;
        case WM_KEYDOWN:
            // Enter on a button that has the focus presses it, where no window key took it;
            // Space the standard control presses itself.
            if (const int code = keyCode(wParam);
                code != rt::key::Space && rt::pressesFocused(kind, code) && inputEnabled_) {
                report(rt::Input::Kind::Clicked, index);
                return 0;
            }
            break;
        case WM_CHAR:
            // The characters that follow Enter, Tab and Escape are swallowed, since a single-line
            // edit control beeps at them.
            if (wParam == L'\r' || wParam == L'\t' || wParam == 0x1B) return 0;
            break;
        case WM_LBUTTONUP:
            if (button) {
                // The control sends BN_CLICKED while DefSubclassProc runs, and onCommand then sets
                // clicked_. Clearing it before the call and reading it after tells a real click
                // from a press let go elsewhere.
                clicked_ = false;
                const LRESULT result = DefSubclassProc(hwnd, message, wParam, lParam);
                // A press let go beside the button clicks nothing: the focus goes back
                // where the runtime has it.
                if (!clicked_ && !closing_ && GetFocus() == hwnd && runtimeFocus_ != index)
                    takeFocus();
                return result;
            }
            break;
        case WM_CONTEXTMENU:
            if (!inputEnabled_) return 0;
            break;
        case WM_NCHITTEST:
            // A display's clicks go to its window, as a disabled control's would.
            if (kind == ControlKind::Entry && !views_[static_cast<std::size_t>(index)].enabled)
                return HTTRANSPARENT;
            break;
        default:
            break;
    }
    return DefSubclassProc(hwnd, message, wParam, lParam);
}

// MDI windows need their own default procedures, and the frame's also needs the MDI client's
// handle.
LRESULT Win32Window::defaultProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (kind_) {
        case rt::WindowKind::Frame:
            return DefFrameProcW(hwnd_, mdiClient_, message, wParam, lParam);
        case rt::WindowKind::MdiChild:
            return DefMDIChildProcW(hwnd_, message, wParam, lParam);
        case rt::WindowKind::Plain:
            break;
    }
    return DefWindowProcW(hwnd_, message, wParam, lParam);
}

LRESULT Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    // Empty means not handled, which differs from a handled result of 0.
    std::optional<LRESULT> handled;
    switch (message) {
        case WM_COMMAND:
            handled = onCommand(wParam, lParam);
            break;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            handled = onControlColour(message, reinterpret_cast<HDC>(wParam),
                                      reinterpret_cast<HWND>(lParam));
            break;
        case WM_ERASEBKGND:
            handled = onEraseBackground(reinterpret_cast<HDC>(wParam));
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
            onMouseDown(message, wParam);
            break;
        case WM_CLOSE:
            if (inputEnabled_ && !closing_) report(rt::Input::Kind::CloseBox);
            return 0;  // the runtime closes the window, or not
        case WM_SYSCOMMAND:
            handled = onSysCommand(wParam);
            break;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != WA_INACTIVE) cameActive();
            handled = onActivate(wParam);
            break;
        case WM_MDIACTIVATE:
            // Both the child losing activation and the one gaining it get this message; lParam
            // names the one gaining it. Going from A to B, only B passes this test.
            if (reinterpret_cast<HWND>(lParam) != hwnd_) break;
            cameActive();
            // An activation the runtime asked for is not reported back to it.
            if (!system_.activating() && !closing_) report(rt::Input::Kind::Activated);
            break;
        case WM_GETOBJECT:
            if (const LRESULT answer = answerAccessibilityQuery(hwnd_, wParam, lParam)) return answer;
            break;
        case kReorder:
            orderForReaders();
            return 0;
        case kSayWaiting:
            if (!closing_ && !waiting_.empty()) announceThrough(announcer_, waiting_);
            // Cleared even when nothing was announced, so old text is not said later.
            waiting_.clear();
            return 0;
        case WM_KILLFOCUS:
            focusAlone_ = false;
            break;
        case WM_SETFOCUS:
            handled = onSetFocus(message, wParam, lParam);
            break;
        case WM_DPICHANGED:
            handled = onDpiChanged(wParam, lParam);
            break;
        case WM_NCDESTROY:
            SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
            break;
        default:
            break;
    }
    if (handled) return *handled;
    return defaultProc(message, wParam, lParam);
}

// A menu command, or a standard control's notification.
std::optional<LRESULT> Win32Window::onCommand(WPARAM wParam, LPARAM lParam) {
    const int id = LOWORD(wParam);
    const int code = HIWORD(wParam);
    if (lParam == 0 && kind_ == rt::WindowKind::Frame) {
        for (const auto& entry : layout_->menu) {
            if (entry.dropDown || commandOf(entry.field) != static_cast<UINT>(id)) continue;
            if (inputEnabled_) report(rt::Input::Kind::MenuChosen, -1, entry.field);
            return 0;
        }
        // DefFrameProcW must see commands that are not in the layout's menu, such as a choice from
        // the MDI window list.
        return std::nullopt;
    }
    const int index = indexOf(reinterpret_cast<HWND>(lParam));
    if (index < 0) return std::nullopt;
    const auto kind = layout_->controls[static_cast<std::size_t>(index)].kind;
    if (code == BN_CLICKED &&
        (kind == ControlKind::Button || kind == ControlKind::Check || kind == ControlKind::Radio)) {
        // Set even when input is disabled, because WM_LBUTTONUP in handleControl asks only whether
        // the button clicked.
        clicked_ = true;
        if (inputEnabled_ && !applying_) report(rt::Input::Kind::Clicked, index);
        return 0;
    }
    if (code == EN_CHANGE && kind == ControlKind::Entry && !applying_ && !closing_)
        entryChanged(index);
    return 0;
}

// The colours the layout gives a control's text and background.
std::optional<LRESULT> Win32Window::onControlColour(UINT message, HDC dc, HWND controlHwnd) {
    const int index = indexOf(controlHwnd);
    const rt::ControlSpec* spec =
        index >= 0 ? &layout_->controls[static_cast<std::size_t>(index)] : nullptr;
    if (spec != nullptr && spec->color) {
        SetTextColor(dc, colour(*spec->color));
    } else if (layout_->textColor && message != WM_CTLCOLOREDIT) {
        SetTextColor(dc, colour(*layout_->textColor));
    }
    if (spec != nullptr && spec->background) {
        // This colour goes behind the text only; the returned brush fills the rest of the control.
        SetBkColor(dc, colour(*spec->background));
        return reinterpret_cast<LRESULT>(controlBrushes_[static_cast<std::size_t>(index)]);
    }
    // An edit control without its own background keeps the system's. A disabled or read-only one
    // asks with WM_CTLCOLORSTATIC instead, so it gets the window's colours below.
    if (message == WM_CTLCOLOREDIT) return std::nullopt;
    if (layout_->background) {
        SetBkColor(dc, colour(*layout_->background));
        return reinterpret_cast<LRESULT>(background_);
    }
    SetBkColor(dc, GetSysColor(COLOR_3DFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_3DFACE));
}

std::optional<LRESULT> Win32Window::onEraseBackground(HDC dc) {
    if (kind_ == rt::WindowKind::Frame) return std::nullopt;
    RECT r{};
    GetClientRect(hwnd_, &r);
    FillRect(dc, &r, background_ != nullptr ? background_ : GetSysColorBrush(COLOR_3DFACE));
    return 1;
}

// A click into the window itself, beside its controls.
void Win32Window::onMouseDown(UINT message, WPARAM wParam) {
    if (kind_ == rt::WindowKind::Frame || !inputEnabled_) return;
    if (const int code = mouseCode(message, wParam); code != 0)
        report(rt::Input::Kind::MouseClicked, -1, code);
}

// Windows keep the size their layout gives them.
std::optional<LRESULT> Win32Window::onSysCommand(WPARAM wParam) {
    // The system uses the low four bits itself: dragging the right border sends 0xF002, which
    // masks to SC_SIZE, 0xF000.
    switch (wParam & 0xFFF0) {
        case SC_MAXIMIZE:
            if (!layout_->maximiseBox) return 0;
            break;
        case SC_MINIMIZE:
            if (!layout_->minimiseBox) return 0;
            break;
        case SC_SIZE:
            if (layout_->border != rt::Border::Resizable) return 0;
            break;
        default:
            break;
    }
    return std::nullopt;
}

std::optional<LRESULT> Win32Window::onActivate(WPARAM wParam) {
    if (kind_ == rt::WindowKind::Plain) {
        if (LOWORD(wParam) != WA_INACTIVE) {
            if (!system_.activating() && !closing_) report(rt::Input::Kind::Activated);
            takeFocus();
        }
        // DefWindowProcW would put the focus on the window itself, so it is not called.
        return 0;
    }
    if (kind_ == rt::WindowKind::Frame && LOWORD(wParam) != WA_INACTIVE &&
        !system_.activating() && !closing_) {
        // The frame comes with its active child.
        HWND child = reinterpret_cast<HWND>(SendMessageW(mdiClient_, WM_MDIGETACTIVE, 0, 0));
        // With no active child the handle is null, windowOf gives null, and the frame's own id is
        // reported.
        Win32Window* w = system_.windowOf(child);
        system_.report(w != nullptr ? w->id() : id_,
                       rt::Input{rt::Input::Kind::Activated, -1, 0, {}});
    }
    return std::nullopt;
}

std::optional<LRESULT> Win32Window::onSetFocus(UINT message, WPARAM wParam, LPARAM lParam) {
    if (kind_ == rt::WindowKind::Frame) {
        // Stops DefFrameProcW from handing the focus on to the MDI client.
        if (focusAlone_) return 0;
        return std::nullopt;
    }
    // The default handling runs first because it may move the focus itself; takeFocus then has the
    // last word.
    const LRESULT result = defaultProc(message, wParam, lParam);
    takeFocus();
    return result;
}

}  // namespace tornavik::win32
