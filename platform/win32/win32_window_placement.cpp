// Where a window goes on the screen: the cascade of pop-ups whose layout does not place
// them, centred over another window, beside its owner.

#include <algorithm>

#include "platform/win32/win32_window.h"
#include "runtime/screen_geometry.h"

namespace tornavik::win32 {

// Where pop-ups go whose layout does not place them: a cascade down the work area, a
// caption's height at a time, as the system places its own overlapped windows.
POINT Win32Window::nextCascade(SIZE size) {
    static int step = 0;
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    const int caption = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    POINT p{area.left + step * caption, area.top + step * caption};
    if (p.x + size.cx > area.right || p.y + size.cy > area.bottom) {
        step = 0;
        p = {area.left, area.top};
    }
    ++step;
    return p;
}

void Win32Window::centreOver(HWND over) {
    RECT target{};
    if (over != nullptr) {
        GetWindowRect(over, &target);
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &target, 0);
    }
    RECT mine{};
    GetWindowRect(hwnd_, &mine);
    const int w = mine.right - mine.left;
    const int h = mine.bottom - mine.top;
    int x = (target.left + target.right - w) / 2;
    int y = (target.top + target.bottom - h) / 2;
    // A window larger than the one it is centred over stays on the screen, title bar first.
    MONITORINFO mi{sizeof mi, {}, {}, 0};
    if (GetMonitorInfoW(MonitorFromWindow(over != nullptr ? over : hwnd_, MONITOR_DEFAULTTONEAREST),
                        &mi)) {
        const RECT room = mi.rcWork;
        x = std::max<int>(room.left, std::min<int>(x, room.right - w));
        y = std::max<int>(room.top, std::min<int>(y, room.bottom - h));
    }
    SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Beside `owner` by the rule every windowing system follows (rt::besidePlace), in the work
// area of the owner's monitor.
void Win32Window::placeBeside(const Win32Window& owner) {
    RECT o{};
    GetWindowRect(owner.hwnd_, &o);
    RECT mine{};
    GetWindowRect(hwnd_, &mine);
    const LONG w = mine.right - mine.left;
    const LONG h = mine.bottom - mine.top;
    MONITORINFO mi{sizeof mi, {}, {}, 0};
    GetMonitorInfoW(MonitorFromWindow(owner.hwnd_, MONITOR_DEFAULTTONEAREST), &mi);
    const RECT screen = mi.rcWork;
    RECT clear{};
    for (int i = 0; i < owner.controlCount(); ++i) {
        HWND c = owner.control(i);
        if (c == nullptr || !owner.layout_->controls[static_cast<std::size_t>(i)].keepClear ||
            !IsWindowVisible(c))
            continue;
        RECT r{};
        GetWindowRect(c, &r);
        UnionRect(&clear, &clear, &r);
    }
    const auto screenRect = [](const RECT& r) {
        return rt::ScreenRect{static_cast<int>(r.left), static_cast<int>(r.top),
                              static_cast<int>(r.right), static_cast<int>(r.bottom)};
    };
    const rt::ScreenRect best =
        rt::besidePlace(screenRect(o), static_cast<int>(w), static_cast<int>(h), screenRect(screen),
                        screenRect(clear), units_.scale(4));
    SetWindowPos(hwnd_, nullptr, best.left, best.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tornavik::win32
