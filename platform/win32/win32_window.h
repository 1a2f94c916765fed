// One window of the program as the system's own window, built from its layout: the frame
// (an MDI frame window with its menu and an MDICLIENT), an MDI child, or a pop-up owned
// by the frame. Controls are the system's standard classes (STATIC, EDIT, BUTTON), with
// our own small classes only for what has none (bevelled panels, lines, the picture).
//
// It mirrors what the runtime tells it (each control's rectangle too) and reports what the
// learner does; it decides nothing itself. The focus the runtime gives a window that is
// not active is kept and given to the control when the system activates the window.
//
// Where each part lives:
//   win32_window.cpp            creating the system's window and applying the runtime's views
//   win32_window_input.cpp      the learner's input: one function per message, the controls'
//                               subclass, an entry's edits
//   win32_window_controls.cpp   the standard controls: creation where the runtime puts them,
//                               fonts, tooltips
//   win32_window_placement.cpp  where a window opens: cascade, centred, beside its owner
//   drawn_controls.cpp          our own drawn controls (panels, lines, the picture)
//   dpi.cpp                     per-monitor DPI, and a window moved to a screen of another scale
//   win32_window_accessibility.cpp  what a screen reader hears: the runtime's words, announcements
//   accessibility.cpp           what a screen reader gets: the runtime's words, the announcer
//   window_classes.h            what these files share: class names, procedures, helpers
//
// GUI thread only; Win32WindowingSystem creates and closes it, and is its WindowHost.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/win32/dialog_units.h"
#include "runtime/accessible.h"
#include "runtime/windowing_system.h"

namespace tornavik::win32 {

class WindowHost;

class Win32Window {
  public:
    // `frame`: the program's frame, or null while it has none (an MDI child then opens as
    // a pop-up); `over`: the window a centred one is centred over.
    Win32Window(WindowHost& system, const rt::WindowView& view, Win32Window* frame,
                Win32Window* over);
    ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    static void registerClasses();

    rt::WindowId id() const { return id_; }
    const rt::Layout& layout() const { return *layout_; }
    rt::WindowKind kind() const { return kind_; }
    HWND hwnd() const { return hwnd_; }
    // The system's window, as soon as it exists (its first message).
    void adopt(HWND hwnd) {
        if (hwnd_ == nullptr) hwnd_ = hwnd;
    }
    HWND mdiClient() const { return mdiClient_; }  // the frame only
    HMENU menu() const { return menu_; }           // the frame only
    // The menu command of a menu entry's field.
    static UINT commandOf(int field) { return static_cast<UINT>(1000 - field); }

    int controlCount() const { return static_cast<int>(controls_.size()); }
    HWND control(int index) const;
    int indexOf(HWND hwnd) const;
    // The tooltip control showing the layout's tooltips, or null where none has one.
    HWND tooltips() const { return tooltips_; }
    // The window's children in the system's child order (its screen readers' order).
    std::vector<HWND> childOrder() const;
    // The control the system has the focus on, if it is in this window; else the control
    // this window gives the focus to when it becomes active. -1: none.
    int focusedControl() const;
    // Whether the control is shown usable: enabled, and not an entry shown as a display.
    bool controlEnabled(int index) const;
    const DialogUnits& units() const { return units_; }

    void show();
    void update(int index, const rt::ControlView& view);
    // Shows `title` (UTF-8) in its caption.
    void setTitle(const std::string& title);
    void focus(int index, bool selectAll);
    void setInputEnabled(bool enabled);
    bool inputEnabled() const { return inputEnabled_; }
    void setKeys(const std::vector<int>& keys) { keys_ = keys; }
    const std::vector<int>& keys() const { return keys_; }
    // Gives the system's focus to the runtime's control (or the window itself).
    void takeFocus();
    // The window goes for good.
    void destroy();

    // What a screen reader hears of control `index`, or of the window itself (-1): the
    // runtime's words for it (win32_window_accessibility.cpp).
    rt::AccessibleRole accessibleRole(int index) const;
    std::string accessibleName(int index) const;
    std::string accessibleValue(int index) const;
    std::string accessibleDescription(int index) const;
    // Whether control `index` is given to a screen reader now (rt::announced).
    bool accessibleNow(int index) const;
    // Whether a screen reader takes the window for a dialogue (and reads its texts).
    bool readAsDialog() const;
    // Says what controls `indices` show, in this order, through the window's announcer:
    // now, or once the window has been active on the screen, after its name and focus.
    void announce(const std::vector<int>& indices);
    // The live region the window's announcements go through; null before its controls.
    HWND announcer() const { return announcer_; }
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleControl(int index, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  private:
    void create(Win32Window* frame, Win32Window* over);
    void buildMenu();
    void buildControls();
    void placeControls();
    void setEntryMargins(HWND entry) const;
    void addTooltips();
    void makeFonts();
    std::vector<RECT> controlRects() const;
    rt::AccessibleWindow accessible() const;
    void setUpAccessibility();
    std::vector<int> readersOrder() const;
    void reorderSoon();
    void orderForReaders();
    void namesChanged(int index);
    void cameActive();
    void applyView(int index);
    void entryChanged(int index);
    POINT cascadePlace(SIZE size, const Win32Window* frame);
    void centreOver(HWND over);
    void placeBeside(const Win32Window& owner);
    void report(rt::Input::Kind kind, int index = -1, int code = 0, std::string text = {});
    LRESULT defaultProc(UINT message, WPARAM wParam, LPARAM lParam);
    void dpiChanged(int dpi, const RECT* suggested);

    // One per message; an empty result leaves the message to the system's procedure.
    std::optional<LRESULT> onCommand(WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> onControlColour(UINT message, HDC dc, HWND control);
    std::optional<LRESULT> onEraseBackground(HDC dc);
    void onMouseDown(UINT message, WPARAM wParam);
    std::optional<LRESULT> onSysCommand(WPARAM wParam);
    std::optional<LRESULT> onActivate(WPARAM wParam);
    std::optional<LRESULT> onSetFocus(UINT message, WPARAM wParam, LPARAM lParam);
    std::optional<LRESULT> onDpiChanged(WPARAM wParam, LPARAM lParam);
    SIZE clientSize() const;
    DWORD style() const;
    DWORD exStyle() const;

    WindowHost& system_;
    rt::WindowId id_;
    const rt::Layout* layout_;
    std::string title_;  // UTF-8: the runtime's, which starts as the layout's
    rt::WindowKind kind_;
    std::vector<rt::ControlView> views_;
    std::vector<int> keys_;
    int runtimeFocus_ = -1;
    bool selectOnFocus_ = true;
    bool inputEnabled_ = true;
    bool opensActive_ = true;  // false: shown without taking the activation (the splash)
    bool applying_ = false;  // a change of the runtime's is being applied: not the learner's
    bool clicked_ = false;   // a button reported a click while the mouse was released
    bool closing_ = false;
    // The frame holds the keyboard itself, not its active child: it is the active window
    // while children are open (the system would hand the focus on to the active child).
    bool focusAlone_ = false;
    HWND hwnd_ = nullptr;
    HWND mdiClient_ = nullptr;
    HMENU menu_ = nullptr;
    DialogUnits units_;
    BaseUnits base_;
    Font font_;
    std::vector<Font> controlFonts_;
    std::vector<HWND> controls_;
    std::vector<std::wstring> lastEntryText_;  // per entry: the text last admitted
    HWND tooltips_ = nullptr;  // the system's tooltip control, for controls that have one
    HBRUSH background_ = nullptr;
    std::vector<HBRUSH> controlBrushes_;
    // For screen readers: each control's rectangle at 100 % (where labels and reading
    // order are decided), its label, the live region, and what waits to be said until
    // the window has been active on the screen.
    std::vector<rt::ScreenRect> logicalRects_;
    std::vector<int> labels_;
    std::vector<int> readOrder_;  // the child order last given, in control indices
    bool reorderPosted_ = false;
    HWND announcer_ = nullptr;
    bool beenActive_ = false;
    std::wstring waiting_;
};

}  // namespace tornavik::win32
