/*
 * Translates Qt's keys and mouse buttons into the integer codes that layouts bind. A key goes
 * through range arithmetic or two small tables to a base code and then gets its modifier bits; a
 * mouse button takes its base from a switch and gets the same bits. Bases lie below 0x100, so the
 * bits do not overlap them, and 0 stands for no code.
 */
#include "platform/qt/key_codes.h"

#include <array>

#include "runtime/events.h"

namespace tornavik::qt {
namespace {

namespace vk = rt::key;

struct KeyPair {
    int qt;
    int code;
};

// Keys that mean the same with or without Num Lock's keypad flag.
constexpr std::array kPlainKeys = {
    KeyPair{Qt::Key_Backspace, vk::Backspace},
    KeyPair{Qt::Key_Tab, vk::Tab},
    KeyPair{Qt::Key_Return, vk::Enter},
    KeyPair{Qt::Key_Enter, vk::Enter},
    KeyPair{Qt::Key_Escape, vk::Esc},
    KeyPair{Qt::Key_Space, vk::Space},
    KeyPair{Qt::Key_PageUp, 0x21},
    KeyPair{Qt::Key_PageDown, 0x22},
    KeyPair{Qt::Key_End, 0x23},
    KeyPair{Qt::Key_Home, 0x24},
    KeyPair{Qt::Key_Left, 0x25},
    KeyPair{Qt::Key_Up, 0x26},
    KeyPair{Qt::Key_Right, 0x27},
    KeyPair{Qt::Key_Down, 0x28},
    KeyPair{Qt::Key_Insert, 0x2D},
    KeyPair{Qt::Key_Delete, vk::Delete},
};

// The operator keys of the keypad; on the main keyboard they have other codes, which no
// layout binds.
constexpr std::array kKeypadKeys = {
    KeyPair{Qt::Key_Asterisk, vk::Multiply},
    KeyPair{Qt::Key_Plus, vk::Add},
    KeyPair{Qt::Key_Minus, vk::Subtract},
    KeyPair{Qt::Key_Period, 0x6E},
    KeyPair{Qt::Key_Comma, 0x6E},
    KeyPair{Qt::Key_Slash, vk::Divide},
};

// The keypad flag tells digits apart: 7 gives 0x37, or 0x67 on the keypad. Keypad operators are
// looked up first; a keypad key not among them, such as Enter or an arrow, falls through to the
// plain table.
int baseCode(int key, bool keypad) {
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return (keypad ? vk::Numpad0 : vk::Digit0) + (key - Qt::Key_0);
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return vk::LetterA + (key - Qt::Key_A);
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return vk::F1 + (key - Qt::Key_F1);
    if (keypad) {
        for (const auto& k : kKeypadKeys) {
            if (k.qt == key) return k.code;
        }
    }
    for (const auto& k : kPlainKeys) {
        if (k.qt == key) return k.code;
    }
    return 0;
}

}  // namespace

int modifierBits(Qt::KeyboardModifiers modifiers) {
    int bits = 0;
    if (modifiers & Qt::ShiftModifier) bits |= vk::Shift;
    if (modifiers & Qt::ControlModifier) bits |= vk::Ctrl;
    if (modifiers & Qt::AltModifier) bits |= vk::Alt;
    return bits;
}

int keyCode(int qtKey, Qt::KeyboardModifiers modifiers) {
    if (qtKey == Qt::Key_Backtab) {
        qtKey = Qt::Key_Tab;  // Shift+Tab arrives as a key of its own
        modifiers |= Qt::ShiftModifier;
    }
    const int base = baseCode(qtKey, modifiers.testFlag(Qt::KeypadModifier));
    // A key without a base stays 0 whatever is held, so Shift alone does not come out as 0x100.
    // Ctrl+A gives 0x41 | 0x200 = 0x241.
    return base == 0 ? 0 : base | modifierBits(modifiers);
}

int keyCode(const QKeyEvent& event) {
    return keyCode(event.key(), event.modifiers());
}

int mouseCode(Qt::MouseButton button, bool doubleClick, Qt::KeyboardModifiers modifiers) {
    int base = 0;
    switch (button) {
        case Qt::LeftButton:
            // Only the left button tells a double click apart; the others keep their single-click
            // code. Ctrl with a left double click is 0x205.
            base = doubleClick ? vk::LeftDouble : vk::LeftButton;
            break;
        case Qt::RightButton:
            base = vk::RightButton;
            break;
        case Qt::MiddleButton:
            base = vk::MiddleButton;
            break;
        default:
            return 0;
    }
    return base | modifierBits(modifiers);
}

}  // namespace tornavik::qt
