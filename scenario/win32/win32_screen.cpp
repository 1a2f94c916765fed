#include "scenario/win32/win32_screen.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "scenario/system_screen.h"

#include "platform/win32/text.h"
#include "platform/win32/win32_window.h"
#include "runtime/events.h"

namespace tornavik::win32 {
namespace {

using rt::ControlKind;
using scenario::MouseClick;

// The command of the menu item captioned `text` in `menu` or its drop-downs, or 0.
UINT findCommand(HMENU menu, const std::wstring& text) {
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        wchar_t caption[128] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), caption, 128, MF_BYPOSITION);
        if (HMENU sub = GetSubMenu(menu, i)) {
            if (const UINT inner = findCommand(sub, text)) return inner;
        } else if (text == caption) {
            return GetMenuItemID(menu, i);
        }
    }
    return 0;
}

// While it lives, a menu that an input opens (a right click's context menu, Alt and a
// letter, F10) is closed again by a timer from within its own loop: a script has no
// person to close it, and the loop would wait for one for ever.
class MenusClose {
  public:
    MenusClose() : timer_(SetTimer(nullptr, 0, 50, &MenusClose::close)) {}
    ~MenusClose() {
        if (timer_ != 0) KillTimer(nullptr, timer_);
    }
    MenusClose(const MenusClose&) = delete;
    MenusClose& operator=(const MenusClose&) = delete;

  private:
    static void CALLBACK close(HWND, UINT, UINT_PTR, DWORD) { EndMenu(); }
    UINT_PTR timer_;
};

bool styleVisible(HWND hwnd) {
    return (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE) != 0;
}

// Holds the modifier keys of `code` down in the thread's keyboard state while it lives,
// as the system holds them for a key pressed with them.
class HeldModifiers {
  public:
    explicit HeldModifiers(int code) {
        GetKeyboardState(saved_);
        BYTE state[256];
        std::copy(std::begin(saved_), std::end(saved_), std::begin(state));
        const auto hold = [&](int vk, bool down) { state[vk] = down ? 0x80 : 0; };
        hold(VK_SHIFT, code & rt::key::Shift);
        hold(VK_LSHIFT, code & rt::key::Shift);
        hold(VK_CONTROL, code & rt::key::Ctrl);
        hold(VK_LCONTROL, code & rt::key::Ctrl);
        hold(VK_MENU, code & rt::key::Alt);
        hold(VK_LMENU, code & rt::key::Alt);
        SetKeyboardState(state);
    }
    ~HeldModifiers() { SetKeyboardState(saved_); }
    HeldModifiers(const HeldModifiers&) = delete;
    HeldModifiers& operator=(const HeldModifiers&) = delete;

  private:
    BYTE saved_[256] = {};
};

WPARAM mouseFlags(int code) {
    WPARAM flags = 0;
    if (code & rt::key::Shift) flags |= MK_SHIFT;
    if (code & rt::key::Ctrl) flags |= MK_CONTROL;
    return flags;
}

// A mouse click at `at` of `target`'s client area.
void clickWith(HWND target, MouseClick click, POINT at) {
    UINT down = WM_LBUTTONDOWN, up = WM_LBUTTONUP;
    switch (click.button) {
        case MouseClick::Button::Left:
            break;
        case MouseClick::Button::Right:
            down = WM_RBUTTONDOWN, up = WM_RBUTTONUP;
            break;
        case MouseClick::Button::Middle:
            down = WM_MBUTTONDOWN, up = WM_MBUTTONUP;
            break;
        case MouseClick::Button::LeftDouble:
            down = WM_LBUTTONDBLCLK;
            break;
    }
    HeldModifiers held(click.modifiers & rt::key::Alt);
    MenusClose menus;
    const WPARAM flags = mouseFlags(click.modifiers);
    const LPARAM where = MAKELPARAM(at.x, at.y);
    if (down == WM_LBUTTONDBLCLK) {
        SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON | flags, where);
        SendMessageW(target, WM_LBUTTONUP, flags, where);
    }
    SendMessageW(target, down, flags, where);
    SendMessageW(target, up, flags, where);
}

// A spot of the window's own client area, where no shown control lies.
POINT freeSpot(HWND hwnd) {
    RECT r{};
    GetClientRect(hwnd, &r);
    for (int y = 1; y < r.bottom; y += 3) {
        for (int x = 1; x < r.right; x += 3) {
            if (ChildWindowFromPointEx(hwnd, POINT{x, y}, CWP_SKIPINVISIBLE) == hwnd) return {x, y};
        }
    }
    return {1, 1};
}

}  // namespace

// The Win32 adapter of the scenario driver: only the system's calls.
class Win32Screen final : public scenario::SystemScreen<Win32WindowingSystem> {
  public:
    Win32Screen();

    void pump() override { windowing_.pump(); }
    bool quiet() override;

    std::string title(rt::WindowId window) override;
    bool takesInput(rt::WindowId window) override;
    std::optional<scenario::ControlRead> control(rt::WindowId window, int index) override;

    bool chooseMenuItem(const std::string& caption) override;
    void click(rt::WindowId window, int index, rt::ControlKind kind) override;
    void type(rt::WindowId window, const std::string& utf8) override;
    std::string paste(rt::WindowId window, const std::string& utf8) override;
    std::string key(rt::WindowId window, int code, const std::string& text) override;
    void mouse(rt::WindowId window, scenario::MouseClick click) override;
    bool hasCloseBox(rt::WindowId window) override;
    void pressCloseBox(rt::WindowId window) override;
    void activate(rt::WindowId window) override;
    // The window's client area (for the frame, its MDI client's).
    scenario::Area clickArea(rt::WindowId window) override;
    void clickAt(rt::WindowId window, scenario::MouseClick click, int x, int y) override;
    rt::WindowId activatedByClickAt(rt::WindowId window, int x, int y) override;

  private:
    HWND focusIn(Win32Window& w) const;
    HWND area(Win32Window& w) const;
    // What a click at `at` in the window's click area lands in, and the point in it.
    HWND targetAt(rt::WindowId window, POINT& at) const;
    // The window `target` lies in, where it takes a click: not disabled, nor in a disabled
    // frame.
    Win32Window* takingClicks(HWND target) const;

};

// What the program prints goes into metafiles of the run's own, without the print dialog:
// TORNAVIK_SCENARIO_PRINT names them, else files in the temporary folder.
Win32Screen::Win32Screen() {
    wchar_t named[MAX_PATH]{};
    if (GetEnvironmentVariableW(L"TORNAVIK_SCENARIO_PRINT", named, MAX_PATH) > 0) {
        windowing_.printInto(win32::utf8(named));
        return;
    }
    wchar_t temp[MAX_PATH]{};
    GetTempPathW(MAX_PATH, temp);
    windowing_.printInto(win32::utf8(temp) + "tornavik-scenario-" +
                         std::to_string(GetCurrentProcessId()));
}

bool Win32Screen::quiet() {
    return windowing_.quiet() && GetQueueStatus(QS_ALLINPUT) == 0;
}

std::string Win32Screen::title(rt::WindowId window) {
    return utf8(windowText(windowing_.window(window)->hwnd()));
}

bool Win32Screen::takesInput(rt::WindowId window) {
    return IsWindowEnabled(windowing_.window(window)->hwnd()) != FALSE;
}

std::optional<scenario::ControlRead> Win32Screen::control(rt::WindowId window, int index) {
    Win32Window* w = windowing_.window(window);
    HWND c = w->control(index);
    if (c == nullptr) return std::nullopt;
    scenario::ControlRead read;
    read.text = utf8(windowText(c));
    read.hidden = !styleVisible(c);
    read.disabled = !w->controlEnabled(index);
    const ControlKind kind = w->layout().controls[static_cast<std::size_t>(index)].kind;
    if (kind == ControlKind::Check || kind == ControlKind::Radio)
        read.checked = SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED;
    return read;
}

bool Win32Screen::chooseMenuItem(const std::string& caption) {
    Win32Window* f = windowing_.frame();
    const UINT command = f != nullptr ? findCommand(GetMenu(f->hwnd()), wide(caption)) : 0;
    if (command == 0) return false;
    // A disabled frame's menu cannot be opened.
    if (IsWindowEnabled(f->hwnd()) != FALSE)
        PostMessageW(f->hwnd(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
    return true;
}

void Win32Screen::click(rt::WindowId window, int index, ControlKind kind) {
    Win32Window* w = windowing_.window(window);
    HWND c = w->control(index);
    // The system gives a disabled control, or one in a disabled window, no click; nor a
    // display, whose clicks go to its window.
    if (!w->controlEnabled(index) || IsWindowEnabled(w->hwnd()) == FALSE) return;
    if (kind == ControlKind::Entry) {
        RECT r{};
        GetClientRect(c, &r);
        // At the end of its text, where typing then goes on.
        const LPARAM at = MAKELPARAM(r.right - 3, r.bottom / 2);
        SendMessageW(c, WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessageW(c, WM_LBUTTONUP, 0, at);
    } else {
        SendMessageW(c, BM_CLICK, 0, 0);
    }
}

HWND Win32Screen::focusIn(Win32Window& w) const {
    HWND focus = GetFocus();
    return focus != w.hwnd() && windowing_.windowOf(focus) == &w ? focus : nullptr;
}

void Win32Screen::type(rt::WindowId window, const std::string& utf8Text) {
    HWND target = focusIn(*windowing_.window(window));
    if (target == nullptr) return;
    // Characters only, as a keyboard's input method delivers them: no key code that a
    // key binding of the window could take.
    for (const wchar_t ch : wide(utf8Text))
        SendMessageW(target, WM_CHAR, ch, 1);
}

std::string Win32Screen::paste(rt::WindowId window, const std::string& utf8Text) {
    Win32Window& w = *windowing_.window(window);
    HWND target = focusIn(w);
    if (target == nullptr) return {};
    const std::wstring text = wide(utf8Text);
    if (!OpenClipboard(w.hwnd())) return "the clipboard cannot be opened";
    EmptyClipboard();
    HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (data != nullptr) {
        auto* p = static_cast<wchar_t*>(GlobalLock(data));
        std::copy(text.begin(), text.end(), p);
        p[text.size()] = L'\0';
        GlobalUnlock(data);
        if (SetClipboardData(CF_UNICODETEXT, data) == nullptr) GlobalFree(data);
    }
    CloseClipboard();
    SendMessageW(target, WM_PASTE, 0, 0);
    return {};
}

std::string Win32Screen::key(rt::WindowId window, int code, const std::string& text) {
    (void)text;  // the system's keyboard layout makes the characters, as for a person
    Win32Window& w = *windowing_.window(window);
    HWND target = focusIn(w);
    if (target == nullptr) target = w.hwnd();
    const UINT vk = static_cast<UINT>(code & 0xFF);
    const bool alt = (code & rt::key::Alt) != 0;
    HeldModifiers held(code);
    MenusClose menus;
    LPARAM lParam = 1 | static_cast<LPARAM>(MapVirtualKeyW(vk, MAPVK_VK_TO_VSC)) << 16;
    if (alt) lParam |= 1 << 29;
    MSG down{target,
             alt ? static_cast<UINT>(WM_SYSKEYDOWN) : static_cast<UINT>(WM_KEYDOWN),
             vk,
             lParam,
             static_cast<DWORD>(GetMessageTime()),
             {}};
    // Through the message loop's own path; the characters it makes of the key, and a menu
    // they open, are handled while the modifiers are held.
    windowing_.dispatch(down);
    windowing_.pump();
    HWND now = GetFocus();
    MSG up{now != nullptr ? now : target,
           alt ? static_cast<UINT>(WM_SYSKEYUP) : static_cast<UINT>(WM_KEYUP),
           vk,
           lParam | (1 << 30) | (1LL << 31),
           static_cast<DWORD>(GetMessageTime()),
           {}};
    if (IsWindow(up.hwnd)) windowing_.dispatch(up);
    return {};
}

HWND Win32Screen::area(Win32Window& w) const {
    return w.kind() == rt::WindowKind::Frame ? w.mdiClient() : w.hwnd();
}

void Win32Screen::mouse(rt::WindowId window, MouseClick click) {
    Win32Window& w = *windowing_.window(window);
    if (IsWindowEnabled(w.hwnd()) == FALSE) return;
    HWND surface = area(w);
    clickWith(surface, click, freeSpot(surface));
}

bool Win32Screen::hasCloseBox(rt::WindowId window) {
    return (GetWindowLongPtrW(windowing_.window(window)->hwnd(), GWL_STYLE) & WS_SYSMENU) != 0;
}

void Win32Screen::pressCloseBox(rt::WindowId window) {
    // The close box's own command.
    SendMessageW(windowing_.window(window)->hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The learner's doing, as the system reports a click that activates a window: the runtime
// takes it, or keeps its own choice (a window that takes no input), and the system shows
// its answer (activateWindow: the frame itself then holds the keyboard, not its child).
void Win32Screen::activate(rt::WindowId window) {
    windowing_.report(window, rt::Input{rt::Input::Kind::Activated, -1, 0, {}});
}

scenario::Area Win32Screen::clickArea(rt::WindowId window) {
    RECT r{};
    GetClientRect(area(*windowing_.window(window)), &r);
    return {r.right, r.bottom};
}

HWND Win32Screen::targetAt(rt::WindowId window, POINT& at) const {
    // The click goes where the mouse is: to the innermost shown, enabled window there.
    HWND target = area(*windowing_.window(window));
    for (;;) {
        HWND child = ChildWindowFromPointEx(target, at, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
        if (child == nullptr || child == target) break;
        // Texts and drawings let the click through to their window.
        if (SendMessageW(child, WM_NCHITTEST, 0, 0) == HTTRANSPARENT) break;
        MapWindowPoints(target, child, &at, 1);
        target = child;
    }
    return target;
}

Win32Window* Win32Screen::takingClicks(HWND target) const {
    Win32Window* owner = windowing_.windowOf(target);
    if (owner == nullptr) return nullptr;
    Win32Window* f = windowing_.frame();
    const bool inDisabledFrame = owner->kind() == rt::WindowKind::MdiChild && f != nullptr &&
                                 IsWindowEnabled(f->hwnd()) == FALSE;
    if (IsWindowEnabled(owner->hwnd()) == FALSE || inDisabledFrame) return nullptr;
    return owner;
}

rt::WindowId Win32Screen::activatedByClickAt(rt::WindowId window, int x, int y) {
    POINT at{x, y};
    Win32Window* owner = takingClicks(targetAt(window, at));
    return owner != nullptr && owner->id() != windowing_.activeWindow() ? owner->id() : 0;
}

void Win32Screen::clickAt(rt::WindowId window, MouseClick click, int x, int y) {
    POINT at{x, y};
    HWND target = targetAt(window, at);
    // A disabled window, or one in a disabled frame, takes no click at all; the driver has
    // had the window the click lands in activated first, as the system does.
    if (windowing_.windowOf(target) != nullptr && takingClicks(target) == nullptr) return;
    clickWith(target, click, at);
}

Win32Driver::Win32Driver(std::ostream& out) : Win32Driver(std::make_unique<Win32Screen>(), out) {}

Win32Driver::Win32Driver(std::unique_ptr<Win32Screen> screen, std::ostream& out)
    : ScreenDriver(std::move(screen), out), win32_(static_cast<Win32Screen*>(&this->screen())) {}

Win32WindowingSystem& Win32Driver::windowing() {
    return win32_->windowing();
}

}  // namespace tornavik::win32
