// Window layouts as data: the fixed description of a window and its controls.
//
// A layout is written once per window as a constexpr table beside its procedure. The
// runtime builds the window's model from it; the windowing systems draw from it. Sizes
// are dialogue units of the window's font; a width or height of 0 means "fit the
// content". Texts here are UTF-8 (captions are the screen's business); the variables
// that controls show are Windows-1252.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tornavik::rt {

enum class ControlKind {
    Option,
    Radio,
    Group,
    Check,
    Entry,
    Text,
    Fixed,
    Button,
    Panel,
    Line,
    Image,
    Region
};
enum class WindowKind { Frame, MdiChild, Plain };
enum class Align { Default, Left, Center, Right };
enum class Border { None, Single, Dialog, Resizable };

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    constexpr bool operator==(const Rgb&) const = default;
};

// An empty family means the window's font; 0 points its size; 0 weight normal (400).
struct Font {
    std::string_view family{};
    int points = 0;
    int weight = 0;
};

// A symbol a control shows that a screen reader would misread, and the word it says instead.
struct SpokenSymbol {
    char symbol = 0;
    std::string_view word{};
};

struct ControlSpec {
    ControlKind kind = ControlKind::Fixed;
    int field = 0;            // 0: the control has no field number
    std::string_view text{};  // caption; for a radio also what it shows
    int x = 0, y = 0, w = 0, h = 0;
    std::string_view picture{};  // for entries and text fields
    bool bound = false;          // takes the next variable in control order
    int parent = 0;              // field of the enclosing option or group; 0 = the window
    Align align = Align::Default;
    Font font{};
    std::optional<Rgb> color{};       // text or line colour
    std::optional<Rgb> background{};  // fill colour
    bool readOnly = false;
    bool upperCase = false;
    bool disabled = false;      // disabled from the start
    bool hidden = false;        // hidden from the start
    bool boxed = false;         // option or group drawn with a frame
    int key = 0;                // button: the key code that presses it
    bool closesWindow = false;  // button: the standard close action
    std::string_view value{};   // radio: the value it stores in its option's variable
    std::optional<std::array<int, 3>> bevel{};  // panel or region: bevel values
    int lineWidth = 1;
    std::string_view resource{};  // image: the picture's resource name
    // What a screen reader calls it, in place of its caption, its label or what it shows.
    // "{n}" stands for what the control with field number n shows now (see accessible.h).
    std::string_view name{};
    // Where it belongs to what a learner waits for (a verdict, a message, the task, a
    // display): a screen reader hears it when it changes and after each of the learner's
    // commands in its window, announced ones in this order (1 first); 0: never announced.
    int announce = 0;
    bool announceChangesOnly = false;  // heard when it changes, not again after commands
    std::span<const SpokenSymbol> spoken{};  // symbols said as words when it is announced
    std::string_view tooltip{};        // shown while the mouse rests on the control
    bool keepClear = false;            // a window opened beside this one leaves it in sight
};

struct MenuEntry {
    int field = 0;              // negative, as events report it
    std::string_view text{};    // with "&" before the access key
    int parent = 0;             // field of the drop-down holding it; 0 = the menu bar
    bool dropDown = false;      // a menu that opens a drop-down, rather than an item
    bool closesWindow = false;  // the standard close action
};

struct Layout {
    std::string_view name{};  // PROCEDURE$WINDOW
    std::string_view key{};   // the module's layout key
    WindowKind kind = WindowKind::Plain;
    std::string_view title{};
    // What a screen reader calls the window where its caption would mislead (see
    // accessible.h); empty: its caption.
    std::string_view spokenName{};
    int w = 0, h = 0;
    Border border = Border::Dialog;
    bool systemMenu = false;  // and with it the close box
    bool minimiseBox = false;
    bool maximiseBox = false;
    bool maximised = false;
    bool centred = false;  // over the parent window
    bool beside = false;   // beside the parent window, leaving it in sight
    std::string_view icon{};
    Font font{};
    std::optional<Rgb> background{};
    std::optional<Rgb> textColor{};
    std::span<const ControlSpec> controls{};
    std::span<const MenuEntry> menu{};
};

// The index of the control with field number `field`, or -1 (also for field 0, which
// numbers nothing).
constexpr int indexOfField(const Layout& layout, int field) {
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        if (field != 0 && layout.controls[i].field == field) return static_cast<int>(i);
    }
    return -1;
}

// Whether `text` names the menu caption `caption`, written with its "&" or without.
constexpr bool menuTextMatches(std::string_view caption, std::string_view text) {
    if (caption == text) return true;
    std::size_t k = 0;
    for (const char c : caption) {
        if (c == '&') continue;
        if (k == text.size() || text[k] != c) return false;
        ++k;
    }
    return k == text.size();
}

// The check every layout makes at compile time: the controls that have a field number
// are numbered 1, 2, ... `fields` in creation order. Procedures bind their variables in
// control order and address controls by field, so a control added or moved out of turn
// would silently take another's variable.
constexpr bool fieldsInCreationOrder(std::span<const ControlSpec> controls, int fields) {
    int next = 1;
    for (const ControlSpec& c : controls) {
        if (c.field == 0) continue;
        if (c.field != next) return false;
        ++next;
    }
    return next == fields + 1;
}

// Whether every control whose layout gives its size lies inside the window: a control
// that reaches past the edge is cut off on the screen. A line may run either way from its
// starting point.
constexpr bool controlsInside(const Layout& layout) {
    for (const ControlSpec& c : layout.controls) {
        const int left = c.w < 0 ? c.x + c.w : c.x;
        const int top = c.h < 0 ? c.y + c.h : c.y;
        const int right = c.w < 0 ? c.x : c.x + c.w;
        const int bottom = c.h < 0 ? c.y : c.y + c.h;
        if (left < 0 || top < 0 || right > layout.w || bottom > layout.h) return false;
    }
    return true;
}

// How many controls take a variable: the length of the procedure's list of variables.
constexpr int boundCount(std::span<const ControlSpec> controls) {
    int n = 0;
    for (const ControlSpec& c : controls)
        n += c.bound ? 1 : 0;
    return n;
}

}  // namespace tornavik::rt
