/*
 * Turns the system's key and mouse messages into the layouts' codes: a base value for the key or
 * button, with a bit or'ed in for each modifier held.
 */
#include "platform/win32/key_codes.h"

#include "runtime/events.h"

namespace tornavik::win32 {

namespace vk = rt::key;

int modifierBits() {
    int bits = 0;
    // A held key sets the top bit, which makes the value negative; the low toggle bit does not
    // count.
    if (GetKeyState(VK_SHIFT) < 0) bits |= vk::Shift;
    if (GetKeyState(VK_CONTROL) < 0) bits |= vk::Ctrl;
    if (GetKeyState(VK_MENU) < 0) bits |= vk::Alt;
    return bits;
}

int keyCode(WPARAM virtualKey) {
    switch (virtualKey) {
        case VK_SHIFT:
        case VK_CONTROL:
        case VK_MENU:
        case VK_LSHIFT:
        case VK_RSHIFT:
        case VK_LCONTROL:
        case VK_RCONTROL:
        case VK_LMENU:
        case VK_RMENU:
        case VK_LWIN:
        case VK_RWIN:
        case VK_CAPITAL:
        case VK_NUMLOCK:
            return 0;
        default:
            break;
    }
    // Keeps the key below 0x100, clear of the modifier bits: S (0x53) with Ctrl gives 0x253.
    if (virtualKey == 0 || virtualKey > 0xFE) return 0;
    return static_cast<int>(virtualKey) | modifierBits();
}

int mouseCode(UINT message, WPARAM flags) {
    int base = 0;
    switch (message) {
        case WM_LBUTTONDOWN:
            base = vk::LeftButton;
            break;
        case WM_LBUTTONDBLCLK:
            base = vk::LeftDouble;
            break;
        case WM_RBUTTONDOWN:
            base = vk::RightButton;
            break;
        case WM_MBUTTONDOWN:
            base = vk::MiddleButton;
            break;
        default:
            return 0;
    }
    int bits = 0;
    if (flags & MK_SHIFT) bits |= vk::Shift;
    if (flags & MK_CONTROL) bits |= vk::Ctrl;
    // The message's flags carry Shift and Ctrl but not Alt, so Alt is asked for separately.
    if (GetKeyState(VK_MENU) < 0) bits |= vk::Alt;
    return base | bits;
}

}  // namespace tornavik::win32
