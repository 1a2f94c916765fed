/*
 * Looks up the newer DPI calls in user32 by name, so that the program still starts where they are
 * missing, and measures through older calls there. The lower half applies a change of scale:
 * onDpiChanged takes the system's message, dpiChanged rebuilds the window's units and then its
 * size from them, and a frame hands the new DPI on to its MDI children.
 */
#include "platform/win32/dpi.h"

#include "platform/win32/win32_window.h"
#include "platform/win32/window_host.h"

namespace tornavik::win32 {
namespace {

using DpiForWindow = UINT(WINAPI*)(HWND);
using DpiForSystem = UINT(WINAPI*)();
using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using SetContext = BOOL(WINAPI*)(HANDLE);

// Null where this system's user32 has no such export, so callers test the result before the call.
template <class F>
F user32(const char* name) {
    return reinterpret_cast<F>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

}  // namespace

void declareProcessDpiAwareness() {
    const auto set = user32<SetContext>("SetProcessDpiAwarenessContext");
    // Per monitor, version 2: the windows' frames and menus scale with their screen too.
    if (set != nullptr) set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4)));
}

int systemDpi() {
    static const auto f = user32<DpiForSystem>("GetDpiForSystem");
    if (f != nullptr) return static_cast<int>(f());
    HDC dc = GetDC(nullptr);
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return dpi;
}

int windowDpi(HWND hwnd) {
    static const auto f = user32<DpiForWindow>("GetDpiForWindow");
    if (f != nullptr && hwnd != nullptr) {
        const UINT dpi = f(hwnd);
        // Zero is the call's answer for an invalid handle; the system's DPI stands in for it.
        if (dpi != 0) return static_cast<int>(dpi);
    }
    return systemDpi();
}

RECT outerRect(SIZE client, DWORD style, DWORD exStyle, bool menu, int dpi) {
    // Adjusting moves left and top below zero, so callers take the size as right - left and bottom
    // - top.
    RECT r{0, 0, client.cx, client.cy};
    static const auto f = user32<AdjustForDpi>("AdjustWindowRectExForDpi");
    if (f != nullptr) {
        f(&r, style, menu, exStyle, static_cast<UINT>(dpi));
    } else {
        // The older call knows no DPI: `dpi` has no effect on this path.
        AdjustWindowRectEx(&r, style, menu, exStyle);
    }
    return r;
}

// --- a window moved onto a screen of another scale

void Win32Window::dpiChanged(int dpi, const RECT* suggested) {
    if (dpi == units_.dpi()) return;
    // Must come before outerRect: clientSize() scales through units_.
    units_ = DialogUnits(base_, dpi);
    if (kind_ != rt::WindowKind::Frame) {
        const RECT r = outerRect(clientSize(), style(), exStyle(), false, dpi);
        if (suggested != nullptr) {
            // Only the position is the system's suggestion; the size comes from the layout, so
            // that the client area fits the rescaled controls.
            SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, r.right - r.left,
                         r.bottom - r.top, SWP_NOZORDER | SWP_NOACTIVATE);
        } else {
            SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        }
        placeControls();
    } else if (suggested != nullptr) {
        SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// The frame's MDI children are on its screen: they follow it.
std::optional<LRESULT> Win32Window::onDpiChanged(WPARAM wParam, LPARAM lParam) {
    if (kind_ == rt::WindowKind::MdiChild) return std::nullopt;
    const int dpi = HIWORD(wParam);
    dpiChanged(dpi, reinterpret_cast<const RECT*>(lParam));
    if (kind_ == rt::WindowKind::Frame) {
        for (Win32Window* w : system_.windows()) {
            // Children have no suggested rectangle, so they keep their place and change only their
            // size.
            if (w->kind_ == rt::WindowKind::MdiChild) w->dpiChanged(dpi, nullptr);
        }
    }
    return 0;
}

}  // namespace tornavik::win32
