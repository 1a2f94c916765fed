// A real screen as the scenario driver sees it: one toolkit's windows read back, and a
// learner's actions turned into that toolkit's own input. An adapter (Qt, Win32) holds only
// toolkit calls; what the actions mean, their error texts and the waiting live once in
// ScreenDriver.
//
// Windows are addressed by the runtime's window id, controls by their index in the window's
// layout. Every call is for the GUI thread, the thread that made the screen.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/layout.h"
#include "runtime/windowing_system.h"

namespace tornavik::rt {
class Runtime;
}

namespace tornavik::scenario {

// A control as the toolkit shows it.
struct ControlRead {
    std::string text;  // UTF-8, as shown
    bool hidden = false;
    bool disabled = false;  // by itself or an enclosing option or group
    bool checked = false;   // check boxes and radios
};

// A mouse click: its button and the modifier bits of its code (rt::key::Shift, Ctrl, Alt).
struct MouseClick {
    enum class Button { Left, Right, Middle, LeftDouble };
    Button button = Button::Left;
    int modifiers = 0;
};

// The click for mouse code `code`; none for a code no button gives.
std::optional<MouseClick> mouseClickOf(int code);

struct Area {
    int width = 0;
    int height = 0;
};

class Screen {
  public:
    virtual ~Screen() = default;

    // The windowing system the program runs on, and the program's input for it.
    virtual rt::WindowingSystem& windowing() = 0;
    virtual void attach(rt::InputSink& sink) = 0;
    // Called with the text of a fatal error instead of a box that waits for a person.
    virtual void onFatal(std::function<void(const std::string&)> print) = 0;

    // Handles every event waiting now.
    virtual void pump() = 0;
    // Everything the runtime sent is on the screen and no input of the toolkit waits.
    virtual bool quiet() = 0;

    // --- reading: what the toolkit shows
    virtual std::vector<rt::WindowId> open() = 0;               // in opening order
    virtual rt::WindowId active() = 0;                          // 0 = none
    virtual const rt::Layout* layout(rt::WindowId window) = 0;  // null: not open
    virtual std::string title(rt::WindowId window) = 0;
    virtual bool takesInput(rt::WindowId window) = 0;
    virtual int focus(rt::WindowId window) = 0;  // control index, -1 = none
    // None where the control has no counterpart on the screen.
    virtual std::optional<ControlRead> control(rt::WindowId window, int index) = 0;

    // --- acting: as the toolkit delivers a person's input
    // The frame's menu item captioned `caption` (with its "&"); false when its menu bar
    // shows none.
    virtual bool chooseMenuItem(const std::string& caption) = 0;
    // A click on a shown button, check box, radio or entry (an entry at the end of its text).
    virtual void click(rt::WindowId window, int index, rt::ControlKind kind) = 0;
    // Characters, as an input method delivers them, into the control with the focus.
    virtual void type(rt::WindowId window, const std::string& utf8) = 0;
    // TEXT on the clipboard, then the paste into the control with the focus; an error
    // text, or empty.
    virtual std::string paste(rt::WindowId window, const std::string& utf8) = 0;
    // The key of `code` with its modifiers, typing `text` where nothing takes the key; an
    // error text (no key gives the code), or empty.
    virtual std::string key(rt::WindowId window, int code, const std::string& text) = 0;
    // A click on the window's own background, where no control lies.
    virtual void mouse(rt::WindowId window, MouseClick click) = 0;
    virtual bool hasCloseBox(rt::WindowId window) = 0;
    virtual void pressCloseBox(rt::WindowId window) = 0;
    // Makes the window active as a click on it would.
    virtual void activate(rt::WindowId window) = 0;
    // The inside of the window that clickAt's points are in (for the frame, the area of
    // its children).
    virtual Area clickArea(rt::WindowId window) = 0;
    // A click at a point of clickArea, on whatever lies there.
    virtual void clickAt(rt::WindowId window, MouseClick click, int x, int y) = 0;
    // The window the system activates before a click at that point reaches what lies there
    // (for the frame, the child under it); 0 where it activates none: that window is the
    // active one, it takes no input, or the screen activates nothing on a click (Qt's
    // offscreen one).
    virtual rt::WindowId activatedByClickAt(rt::WindowId window, int x, int y) = 0;
};

// Pumps until every program thread waits idle (with a runtime) and the screen is quiet,
// three rounds running: nothing is on its way in either direction. False when `bound`
// passes first.
bool settle(const std::function<void()>& pump, const std::function<bool()>& quiet,
            rt::Runtime* runtime, std::chrono::milliseconds bound);

}  // namespace tornavik::scenario
