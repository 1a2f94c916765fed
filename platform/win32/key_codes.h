// Key and mouse codes as the layouts store them, from the system's own key messages.
//
// The layouts store Windows virtual-key codes, so a key's code is its virtual key
// (keypad digits 0x60..0x69 with Num Lock) with Shift, Ctrl and Alt adding 0x100, 0x200
// and 0x400. Mouse buttons: 1 left, 2 right, 4 middle, 5 left double click.
#pragma once

#include <windows.h>

namespace tornavik::win32 {

// The modifier bits of the keys held now (as the message being handled saw them).
int modifierBits();

// The code of a WM_KEYDOWN or WM_SYSKEYDOWN; 0 for a lone modifier.
int keyCode(WPARAM virtualKey);

// The code of a mouse button message (WM_LBUTTONDOWN …); 0 for others.
int mouseCode(UINT message, WPARAM flags);

}  // namespace tornavik::win32
