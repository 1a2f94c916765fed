// Key and mouse codes as the layouts store them.
//
// Keys are Windows virtual-key codes: letters 0x41..0x5A, main-keyboard digits
// 0x30..0x39, keypad digits 0x60..0x69 (with Num Lock), keypad * + - / 0x6A 0x6B 0x6D
// 0x6F, Enter 0x0D, Esc 0x1B, F1.. from 0x70. Mouse buttons: 1 left, 2 right, 4 middle,
// 5 left double click. Shift, Ctrl and Alt add 0x100, 0x200 and 0x400, so Alt + keypad /
// is 0x46F.
#pragma once

#include <QKeyEvent>

namespace tornavik::qt {

// The code of a key press with its modifiers; 0 for a key that has none (a lone
// modifier, or a character without a key of its own).
int keyCode(int qtKey, Qt::KeyboardModifiers modifiers);
int keyCode(const QKeyEvent& event);

// The code of a mouse click; 0 for buttons without one.
int mouseCode(Qt::MouseButton button, bool doubleClick, Qt::KeyboardModifiers modifiers);

int modifierBits(Qt::KeyboardModifiers modifiers);

}  // namespace tornavik::qt
