// What the Win32 layout tests share: a control's place and visibility as the system has
// them, and a picture of a window.
//
// GUI thread only.
#pragma once

#include <windows.h>

#include <string>

namespace tornavik::win32 {

// The control's rectangle in its parent's client coordinates.
RECT placed(HWND control);
bool shown(HWND control);
// With TORNAVIK_SHOTS set to a folder, writes the window as the screen shows it, frame and
// all, there as NAME.bmp (24 bits).
void writeShot(HWND hwnd, const std::string& name);

}  // namespace tornavik::win32
