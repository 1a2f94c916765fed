// What the rooms of Win32Window share: the window classes the program registers, the
// procedures behind them, and small helpers over the system's handles.
//
// GUI thread only; for platform/win32's own files, not for the rest of the program.
#pragma once

#include <windows.h>

#include "runtime/layout.h"

namespace tornavik::win32 {

class Win32Window;

inline constexpr wchar_t kFrameClass[] = L"TornavikFrame";
inline constexpr wchar_t kChildClass[] = L"TornavikChild";
inline constexpr wchar_t kPopupClass[] = L"TornavikPopup";
inline constexpr wchar_t kPanelClass[] = L"TornavikPanel";
inline constexpr wchar_t kLineClass[] = L"TornavikLine";
inline constexpr wchar_t kPictureClass[] = L"TornavikPicture";

inline constexpr int kFirstControlId = 100;
// Posted to a window of ours: say what waited for its first activation.
inline constexpr UINT kSayWaiting = WM_APP + 16;
// Posted to a window of ours: its controls go into the order a screen reader reads in.
inline constexpr UINT kReorder = WM_APP + 17;

inline HINSTANCE instance() {
    return GetModuleHandleW(nullptr);
}

inline COLORREF colour(const rt::Rgb& c) {
    return RGB(c.r, c.g, c.b);
}

inline bool isContainer(rt::ControlKind kind) {
    return kind == rt::ControlKind::Panel || kind == rt::ControlKind::Region ||
           kind == rt::ControlKind::Group || kind == rt::ControlKind::Option;
}

// Our window behind a frame, child or pop-up handle, or null.
inline Win32Window* windowFromHandle(HWND hwnd) {
    return reinterpret_cast<Win32Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

// A control's rectangle in its window's client coordinates.
inline RECT placedRect(HWND control) {
    RECT r{};
    GetWindowRect(control, &r);
    MapWindowPoints(nullptr, GetParent(control), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// The frame's, children's and pop-ups' procedure (win32_window.cpp).
LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The subclass procedure of every standard control (win32_window_input.cpp).
LRESULT CALLBACK controlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR index,
                             DWORD_PTR data);
// The procedure of our own drawn controls: panels, lines, pictures (drawn_controls.cpp).
LRESULT CALLBACK drawnProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace tornavik::win32
