// The events a window's handler receives, and the key codes they carry.
#pragma once

namespace tornavik::rt {

enum class EventCode : int {
    None = 0,
    Accepted = 0x01,     // entry left changed, option or check changed, button pressed, menu item
    AlertKey = 0x0f,     // a key or click made an alert key of the window
    Selected = 0x101,    // a control got the focus
    CloseWindow = 0x201,
    CloseDown = 0x202,   // the frame is closing
    OpenWindow = 0x203,  // first event of every window
    GainFocus = 0x206,   // the window became active, coming from another thread's window
    Timer = 0x20b,
};

struct Event {
    EventCode code = EventCode::None;
    int field = 0;  // 0 = none
    int key = 0;    // key code of an AlertKey

    // The field if the event is Accepted, else 0.
    int accepted() const { return code == EventCode::Accepted ? field : 0; }
};

// Key codes as the windows store them: Windows virtual-key codes, and the mouse buttons.
namespace key {
inline constexpr int LeftButton = 1;
inline constexpr int RightButton = 2;
inline constexpr int MiddleButton = 4;
inline constexpr int LeftDouble = 5;
inline constexpr int Shift = 0x100;
inline constexpr int Ctrl = 0x200;
inline constexpr int Alt = 0x400;

inline constexpr int Backspace = 0x08;
inline constexpr int Tab = 0x09;
inline constexpr int Enter = 0x0D;
inline constexpr int Esc = 0x1B;
inline constexpr int Space = 0x20;
inline constexpr int Left = 0x25;  // the arrow keys: left, up, right, down
inline constexpr int Up = 0x26;
inline constexpr int Right = 0x27;
inline constexpr int Down = 0x28;
inline constexpr int Delete = 0x2E;
inline constexpr int Digit0 = 0x30;  // main keyboard 0..9: 0x30..0x39
inline constexpr int LetterA = 0x41; // A..Z: 0x41..0x5A
inline constexpr int Numpad0 = 0x60; // keypad 0..9 with Num Lock: 0x60..0x69
inline constexpr int Multiply = 0x6A;
inline constexpr int Add = 0x6B;
inline constexpr int Subtract = 0x6D;
inline constexpr int Divide = 0x6F;
inline constexpr int F1 = 0x70;
inline constexpr int F4 = 0x73;
inline constexpr int F6 = 0x75;
inline constexpr int F12 = 0x7B;  // F1..F12: 0x70..0x7B

// The MDI keys of the classic desktop, in the frame and every child: the next child, the
// one before, and the active child's close box.
inline constexpr int NextChild = Ctrl | F6;
inline constexpr int PreviousChild = Ctrl | Shift | F6;
inline constexpr int CloseChild = Ctrl | F4;
}  // namespace key

}  // namespace tornavik::rt
