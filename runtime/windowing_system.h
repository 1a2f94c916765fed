// The boundary between the runtime and a windowing system (headless, Qt or Win32).
//
// The runtime owns the model of every window; a windowing system only mirrors what it is
// told and reports what the learner does. Controls are addressed by their index in the
// layout's control list (controls without a field number are addressed too).
//
// The runtime alone decides which control takes the focus, the Tab order, which window is
// active and which takes input; a windowing system shows what it is told and reports what
// the learner does, deciding none of it itself.
//
// Thread rules: the runtime calls WindowingSystem from program threads while they hold the
// program lock (programEnded alone comes after the last program thread has let go of
// it); an implementation must never block on a program thread. Input goes the other way
// through InputSink, which is thread-safe and only queues.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "runtime/layout.h"
#include "runtime/print_document.h"

namespace tornavik::rt {

// Windows are numbered in the order in which they open, from 1 (the frame); a number is
// never used again within a run.
using WindowId = int;

// What one control shows.
struct ControlView {
    std::string text;  // UTF-8: an entry's text, a text field's variable, else the caption
    bool visible = true;
    bool enabled = true;   // false also when an enclosing option or group is disabled
    bool checked = false;  // check box; radio: its option's choice is it
    int choice = 0;        // option: its selected radio, 1..n; 0 = none
    bool operator==(const ControlView&) const = default;
};

struct WindowView {
    WindowId id = 0;
    const Layout* layout = nullptr;
    WindowId parent = 0;  // the window it belongs to: the frame, or for a plain window opened
                          // over another window of its thread, that window; 0 for the frame
    // The window it is centred over or placed beside (Layout::centred, beside): its parent,
    // else the one active as it opens; 0: none, the screen's work area. The system gives
    // that window's rectangle to rt::centredOver or rt::besidePlace.
    WindowId placedOver = 0;
    std::vector<ControlView> controls;  // one per layout control
    std::string title;                  // UTF-8: the layout's, or what the program set since
    int focus = -1;                     // control index, -1 = none
    bool enabled = true;                // it takes the learner's input (see setWindowEnabled)
    std::vector<int> keys;  // key codes the runtime takes in this window (button and alert keys)
    bool opensActive = true;  // false: shown without taking the activation (rt::opensActive)
};

// Call order, as every windowing system can rely on it:
//   openWindow(view), then activateWindow(view.id): a window that opens becomes the active one,
//   unless view.opensActive is false (the splash): then it shows without being activated.
//   closeWindow(window), then activateWindow(next) when the closed window was the active one
//   (next is the window active before it, else the frame; 0 when none is left).
//   activateWindow(window) whenever the runtime's active window changes, and again with the
//   unchanged active window whenever it refuses an Activated report, so that the screen
//   goes back to the runtime's choice.
//   lowerWindow(child) after activateWindow when Ctrl+F6 has moved on from that child.
//
// The MDI keys: the runtime puts Ctrl+F6, Ctrl+Shift+F6 and Ctrl+F4 into the keys of the
// frame and of every MDI child (WindowView::keys, setKeyBindings), so a windowing system
// reports them as it reports any bound key, as KeyPressed with the code, to the window that
// has the keyboard, and does nothing else with them. What they do (step through the
// children that take input, close the active child) is the runtime's event rule; it answers
// with activateWindow and lowerWindow, or with the child's close.
class WindowingSystem {
  public:
    virtual ~WindowingSystem() = default;
    // Shows a new window. The runtime makes it active by activateWindow at once; a system
    // whose desktop activates a window as it shows it may let that happen, but does not
    // report it as the learner's.
    virtual void openWindow(const WindowView& view) = 0;
    virtual void updateControl(WindowId window, int index, const ControlView& view) = 0;
    // Moves the focus; selectAll selects an entry's whole text. index -1: no focus.
    virtual void setFocus(WindowId window, int index, bool selectAll) = 0;
    // Whether the window takes the learner's input: false while it is disabled, and for an
    // MDI child while its frame is disabled. It looks the same either way.
    virtual void setWindowEnabled(WindowId window, bool enabled) = 0;
    virtual void setKeyBindings(WindowId window, const std::vector<int>& keys) = 0;
    // Makes `window` the active one (0: none is). The runtime alone decides which window is
    // active: the frame itself, with no child active, when it names the frame; for an MDI
    // child, the frame is the active top-level window and the child its active child.
    // Activations the system itself makes for this call are not reported back.
    virtual void activateWindow(WindowId window) = 0;
    // Shows `title` (UTF-8) as the window's caption from now on.
    virtual void setTitle(WindowId window, const std::string& title) = 0;
    // Puts an MDI child behind every other child, without activating anything.
    virtual void lowerWindow(WindowId window) = 0;
    // Closes the window; which window is active next comes by activateWindow, so the system
    // must not pick one of its own and report it.
    virtual void closeWindow(WindowId window) = 0;
    // Tells a screen reader what controls `indices` show now, in this order, without moving
    // the focus there: announced controls that changed, and after each of the learner's
    // commands every announced control of its window that shows something, changed or not
    // (but for those announced only when they change).
    virtual void announce(WindowId window, const std::vector<int>& indices) {
        (void)window;
        (void)indices;
    }
    // Prints `document` the system's way (its print dialog, then the printer the person
    // chose) and says how it ended. The one call made WITHOUT the program lock, on the
    // program thread whose window asked, which waits as long as the person takes: other
    // windows go on meanwhile.
    virtual PrintResult print(const PrintDocument& document) = 0;
    // The frame is closing and every other window closes now, one after the other, the
    // frame last: what a closing window uncovers need not be drawn again.
    virtual void closingDown() = 0;
    // Shows the learner a message box with `text` and an OK button over the frame, for
    // what the runtime refuses to do (a learner's mistake is said in the window's own
    // fields instead); the program goes on meanwhile.
    virtual void notice(std::string_view text) = 0;
    // Shows a "Runtime error" message box; the program then ends with exit code 2.
    virtual void fatalError(std::string_view text) = 0;
    // The program's last thread has ended; called without the program lock.
    virtual void programEnded(int exitCode) { (void)exitCode; }
};

// What the learner did. Queued to the thread that owns the window; input for a window
// that has closed is dropped.
struct Input {
    enum class Kind {
        TextEdited,    // index, text (UTF-8, already passed through the entry's rules)
        FocusMoved,    // index: the learner put the focus there (a click)
        FocusStep,     // code: 1 for Tab, -1 for Shift+Tab; the runtime moves the focus
        GroupStep,     // code: 1 or -1, an arrow key on a radio (groupStep); the runtime
                       // chooses the next radio of its option
        Clicked,       // index: button, check box or radio clicked
        MenuChosen,    // code: the menu item's field (negative)
        KeyPressed,    // code: a key the window binds (the MDI keys too), with modifiers added
        MouseClicked,  // code: mouse button code with modifiers, on the window itself
        CloseBox,      // close box, system menu Close, Alt+F4
        Activated,     // the learner made the window the active one; the runtime accepts it
                       // or answers with activateWindow of its own active window
    };
    Kind kind = Kind::Clicked;
    int index = -1;
    int code = 0;
    std::string text;
};

class InputSink {
  public:
    virtual ~InputSink() = default;
    // Thread-safe; never blocks on a program thread.
    virtual void input(WindowId window, Input in) = 0;
};

}  // namespace tornavik::rt
