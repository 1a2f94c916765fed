// Where a window goes on the screen, by the runtime's rules (runtime/screen_geometry.h):
// the cascade of pop-ups whose layout does not place them, centred over another window,
// beside its owner. Here only what the system says of where things stand.

#include "platform/win32/win32_window.h"
#include "platform/win32/window_host.h"
#include "runtime/screen_geometry.h"

namespace tornavik::win32 {
namespace {

rt::ScreenRect screenRect(const RECT& r) {
    return {static_cast<int>(r.left), static_cast<int>(r.top), static_cast<int>(r.right),
            static_cast<int>(r.bottom)};
}

// The work area of the monitor `hwnd` is on.
RECT workAreaOf(HWND hwnd) {
    MONITORINFO mi{sizeof mi, {}, {}, 0};
    if (hwnd != nullptr &&
        GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &mi) != FALSE)
        return mi.rcWork;
    RECT area{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

}  // namespace

// On the cascade inside the frame's client area (below its caption and menu bar), a
// caption's height at a time, as the system steps its own overlapped windows.
POINT Win32Window::cascadePlace(SIZE size, const Win32Window* frame) {
    const RECT work = workAreaOf(frame != nullptr ? frame->hwnd_ : nullptr);
    rt::ScreenRect area = screenRect(work);
    if (frame != nullptr && frame->mdiClient_ != nullptr && IsWindowVisible(frame->mdiClient_)) {
        RECT client{};
        GetWindowRect(frame->mdiClient_, &client);
        area = rt::cascadeArea(screenRect(client), area);
    }
    const int caption = GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYFRAME);
    const rt::ScreenRect at = system_.windowCascade().next(area, static_cast<int>(size.cx),
                                                           static_cast<int>(size.cy), caption);
    return POINT{at.left, at.top};
}

void Win32Window::centreOver(HWND over) {
    RECT target{};
    if (over != nullptr) {
        GetWindowRect(over, &target);
    } else {
        target = workAreaOf(nullptr);
    }
    RECT mine{};
    GetWindowRect(hwnd_, &mine);
    const rt::ScreenRect at =
        rt::centredOver(screenRect(target), static_cast<int>(mine.right - mine.left),
                        static_cast<int>(mine.bottom - mine.top),
                        screenRect(workAreaOf(over != nullptr ? over : hwnd_)));
    SetWindowPos(hwnd_, nullptr, at.left, at.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Beside `owner`, leaving in sight what the owner must not lose from sight, in the work
// area of the owner's monitor.
void Win32Window::placeBeside(const Win32Window& owner) {
    RECT o{};
    GetWindowRect(owner.hwnd_, &o);
    RECT mine{};
    GetWindowRect(hwnd_, &mine);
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
    const rt::ScreenRect best = rt::besidePlace(
        screenRect(o), static_cast<int>(mine.right - mine.left),
        static_cast<int>(mine.bottom - mine.top), screenRect(workAreaOf(owner.hwnd_)),
        screenRect(clear), units_.scale(rt::kBesideGap));
    SetWindowPos(hwnd_, nullptr, best.left, best.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace tornavik::win32
