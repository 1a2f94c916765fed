#include "platform/win32/type_ahead.h"

#include <algorithm>

namespace tornavik::win32 {

namespace {

bool isKeyMessage(UINT message) {
    switch (message) {
        case WM_KEYDOWN:
        case WM_KEYUP:
        case WM_SYSKEYDOWN:
        case WM_SYSKEYUP:
        case WM_CHAR:
        case WM_SYSCHAR:
            return true;
        default:
            return false;
    }
}

}  // namespace

void TypeAhead::reported(const rt::Input& in) {
    if (rt::holdsKeysBack(in)) ++reported_;
}

void TypeAhead::caughtUp(std::uint64_t inputs) {
    handled_ = std::max(handled_, inputs);
    release();
}

void TypeAhead::boundPassed() {
    handled_ = reported_;
    release();
}

bool TypeAhead::hold(const MSG& msg) {
    if (delivering_ || !isKeyMessage(msg.message) || (!waiting() && held_.empty())) return false;
    if (!hooks_.ours(msg.hwnd)) return false;
    Held held{msg, {}};
    GetKeyboardState(held.keys.data());
    if (held_.empty()) hooks_.boundTimer(true);
    held_.push_back(held);
    return true;
}

void TypeAhead::release() {
    while (!waiting() && !held_.empty()) {
        Held held = held_.front();
        held_.pop_front();
        deliver(held);  // may report an input that holds the rest back again
    }
    if (held_.empty()) hooks_.boundTimer(false);
}

void TypeAhead::deliver(Held& held) {
    HWND focus = GetFocus();
    if (focus != nullptr && hooks_.ours(focus)) {
        held.msg.hwnd = focus;
    } else if (IsWindow(held.msg.hwnd) == FALSE) {
        return;  // nowhere the keyboard is: as on a desktop
    }
    // The characters a key makes depend on the modifiers held when it came.
    std::array<BYTE, 256> now{};
    GetKeyboardState(now.data());
    SetKeyboardState(held.keys.data());
    const bool outer = delivering_;
    delivering_ = true;
    hooks_.dispatch(held.msg);
    // The characters it made go before the next key.
    MSG ch;
    while (PeekMessageW(&ch, held.msg.hwnd, WM_CHAR, WM_DEADCHAR, PM_REMOVE) ||
           PeekMessageW(&ch, held.msg.hwnd, WM_SYSCHAR, WM_SYSDEADCHAR, PM_REMOVE))
        hooks_.dispatch(ch);
    delivering_ = outer;
    SetKeyboardState(now.data());
}

}  // namespace tornavik::win32
