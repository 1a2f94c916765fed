// Per-monitor DPI on Win32, in one place: declaring the process aware, the DPI of the
// system and of a window, and a window's outer rectangle for its client size at a DPI.
// The calls that exist from Windows 10 1607 on are looked up where they exist; older
// systems get the system-wide DPI.
//
// Any thread may call these; they keep no state of their own beyond the looked-up calls.
#pragma once

#include <windows.h>

namespace tornavik::win32 {

// Per monitor, version 2, where the manifest has not already declared it (the call fails
// harmlessly then). Before the first window.
void declareProcessDpiAwareness();
int systemDpi();
// The DPI of the screen `hwnd` is on (the system's while it has none).
int windowDpi(HWND hwnd);
// The window rectangle around a client area of `client` at `dpi`.
RECT outerRect(SIZE client, DWORD style, DWORD exStyle, bool menu, int dpi);

}  // namespace tornavik::win32
