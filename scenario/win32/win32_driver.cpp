#include "scenario/win32/win32_driver.h"

#include <algorithm>
#include <chrono>
#include <ostream>

#include "platform/win32/text.h"
#include "platform/win32/win32_window.h"
#include "platform/win32/win32_windowing_system.h"
#include "runtime/events.h"
#include "runtime/layout.h"
#include "runtime/runtime.h"
#include "runtime/text.h"
#include "shell/program.h"

namespace tornavik::win32 {
namespace {

using rt::ControlKind;

constexpr DWORD kWatchdogMs = 10000;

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

// A mouse click with mouse code `code` at `at` of `target`'s client area.
std::string clickWith(HWND target, int code, POINT at) {
    UINT down = 0, up = 0;
    switch (code & 0xFF) {
        case rt::key::LeftButton:
            down = WM_LBUTTONDOWN, up = WM_LBUTTONUP;
            break;
        case rt::key::RightButton:
            down = WM_RBUTTONDOWN, up = WM_RBUTTONUP;
            break;
        case rt::key::MiddleButton:
            down = WM_MBUTTONDOWN, up = WM_MBUTTONUP;
            break;
        case rt::key::LeftDouble:
            down = WM_LBUTTONDBLCLK, up = WM_LBUTTONUP;
            break;
        default:
            return "no mouse button has the code " + std::to_string(code);
    }
    HeldModifiers held(code & rt::key::Alt);
    MenusClose menus;
    const LPARAM where = MAKELPARAM(at.x, at.y);
    if (down == WM_LBUTTONDBLCLK) {
        SendMessageW(target, WM_LBUTTONDOWN, MK_LBUTTON | mouseFlags(code), where);
        SendMessageW(target, WM_LBUTTONUP, mouseFlags(code), where);
    }
    SendMessageW(target, down, mouseFlags(code), where);
    SendMessageW(target, up, mouseFlags(code), where);
    return {};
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

Win32Driver::Win32Driver(std::ostream& out)
    : windowing_(std::make_unique<Win32WindowingSystem>(Win32WindowingSystem::Mode::Scripted)) {
    windowing_->onFatal = [&out](const std::string& text) { out << "fatal \"" << text << "\"\n"; };
}

Win32Driver::~Win32Driver() {
    // A run the script has left: its threads unwind, closing their windows.
    if (program_) program_->runtime().abandon();
    program_.reset();
    settleFor(100);
}

void Win32Driver::start(unsigned seed) {
    if (program_) return;
    program_ = std::make_unique<shell::Program>(*windowing_, shell::ProgramOptions{seed, true});
    windowing_->attach(program_->input());
    program_->start();
}

bool Win32Driver::settle() {
    return settleFor(kWatchdogMs);
}

bool Win32Driver::settleFor(DWORD ms) {
    const ULONGLONG began = GetTickCount64();
    int quietRounds = 0;
    do {
        windowing_->pump();
        const bool idle = !program_ || program_->runtime().waitIdle(std::chrono::milliseconds(2));
        windowing_->pump();
        // Both sides quiet a few rounds running: nothing is on its way in either direction.
        if (idle && windowing_->quiet() && GetQueueStatus(QS_ALLINPUT) == 0) {
            if (++quietRounds >= 3) return true;
        } else {
            quietRounds = 0;
        }
    } while (GetTickCount64() - began < ms);
    return false;
}

std::optional<int> Win32Driver::exitCode() {
    if (!program_) return std::nullopt;
    return program_->exitCode();
}

std::size_t Win32Driver::threadCount() {
    return program_ ? program_->runtime().threadCount() : 0;
}

Win32Window* Win32Driver::active() const {
    return windowing_->window(windowing_->activeWindow());
}

HWND Win32Driver::focusIn(Win32Window& w) const {
    HWND focus = GetFocus();
    return windowing_->windowOf(focus) == &w ? focus : nullptr;
}

std::vector<scenario::ShownWindow> Win32Driver::windows() {
    std::vector<scenario::ShownWindow> shown;
    const rt::WindowId activeId = windowing_->activeWindow();
    for (Win32Window* w : windowing_->windows()) {
        scenario::ShownWindow s;
        s.number = w->id();
        s.title = utf8(windowText(w->hwnd()));
        s.kind = w->layout().kind;
        s.active = w->id() == activeId;
        s.disabled = IsWindowEnabled(w->hwnd()) == FALSE;
        const int focus = w->focusedControl();
        s.focus = focus >= 0 ? w->layout().controls[static_cast<std::size_t>(focus)].field : 0;
        for (int i = 0; i < w->controlCount(); ++i) {
            const rt::ControlSpec& spec = w->layout().controls[static_cast<std::size_t>(i)];
            HWND c = w->control(i);
            if (spec.field == 0 || c == nullptr) continue;
            scenario::ShownControl sc;
            sc.field = spec.field;
            sc.kind = spec.kind;
            sc.hidden = !styleVisible(c);
            sc.disabled = IsWindowEnabled(c) == FALSE;
            sc.text = rt::trimRight(utf8(windowText(c)));
            if (spec.kind == ControlKind::Check)
                sc.checked = SendMessageW(c, BM_GETCHECK, 0, 0) == BST_CHECKED;
            if (spec.kind == ControlKind::Option) {
                int n = 0;
                for (int r = 0; r < w->controlCount(); ++r) {
                    const auto& radio = w->layout().controls[static_cast<std::size_t>(r)];
                    if (radio.kind != ControlKind::Radio || radio.parent != spec.field) continue;
                    ++n;
                    if (SendMessageW(w->control(r), BM_GETCHECK, 0, 0) == BST_CHECKED)
                        sc.choice = n;
                }
            }
            s.controls.push_back(std::move(sc));
        }
        std::sort(s.controls.begin(), s.controls.end(),
                  [](const auto& a, const auto& b) { return a.field < b.field; });
        shown.push_back(std::move(s));
    }
    return shown;
}

std::string Win32Driver::menu(const std::string& text) {
    Win32Window* f = windowing_->frame();
    if (f == nullptr) return "no frame is open";
    for (const auto& m : f->layout().menu) {
        if (!rt::menuTextMatches(m.text, text)) continue;
        if (m.dropDown) return {};
        const UINT command = findCommand(GetMenu(f->hwnd()), wide(m.text));
        if (command == 0) return "the menu bar shows no item \"" + text + "\"";
        // A disabled frame's menu cannot be opened.
        if (IsWindowEnabled(f->hwnd()) == FALSE) return {};
        PostMessageW(f->hwnd(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
        return {};
    }
    return "the frame has no menu item \"" + text + "\"";
}

std::string Win32Driver::click(int field) {
    Win32Window* w = active();
    if (w == nullptr) return "no active window";
    const int i = rt::indexOfField(w->layout(), field);
    if (i < 0) return "the window has no field " + std::to_string(field);
    HWND c = w->control(i);
    // A click on nothing, or on what takes no clicks.
    if (c == nullptr || !styleVisible(c) || IsWindowEnabled(c) == FALSE ||
        IsWindowEnabled(w->hwnd()) == FALSE)
        return {};
    switch (w->layout().controls[static_cast<std::size_t>(i)].kind) {
        case ControlKind::Entry: {
            // The command puts the focus into the entry; where it is already, a click would
            // only drop the selection that the next typing is meant to replace.
            if (GetFocus() == c) return {};
            RECT r{};
            GetClientRect(c, &r);
            // At the end of its text, where typing then goes on.
            const LPARAM at = MAKELPARAM(r.right - 3, r.bottom / 2);
            SendMessageW(c, WM_LBUTTONDOWN, MK_LBUTTON, at);
            SendMessageW(c, WM_LBUTTONUP, 0, at);
            return {};
        }
        case ControlKind::Button:
        case ControlKind::Check:
        case ControlKind::Radio:
            SendMessageW(c, BM_CLICK, 0, 0);
            return {};
        default:
            return {};  // display-only controls take no clicks
    }
}

std::string Win32Driver::type(const std::string& utf8Text) {
    Win32Window* w = active();
    if (w == nullptr) return "no active window";
    HWND target = focusIn(*w);
    if (target == nullptr || target == w->hwnd()) return {};
    // Characters only, as a keyboard's input method delivers them: no key code that a
    // key binding of the window could take.
    for (const wchar_t ch : wide(utf8Text))
        SendMessageW(target, WM_CHAR, ch, 1);
    return {};
}

std::string Win32Driver::paste(const std::string& utf8Text) {
    Win32Window* w = active();
    if (w == nullptr) return "no active window";
    HWND target = focusIn(*w);
    if (target == nullptr || target == w->hwnd()) return {};
    const std::wstring text = wide(utf8Text);
    if (!OpenClipboard(w->hwnd())) return "the clipboard cannot be opened";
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

std::string Win32Driver::key(int code, const std::string& text) {
    Win32Window* w = active();
    if (w == nullptr) return "no active window";
    HWND target = focusIn(*w);
    if (target == nullptr) target = w->hwnd();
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
    // Through the message loop's own path: the window's bindings take the key first.
    if (!windowing_->preTranslate(down)) {
        DispatchMessageW(&down);
        // The characters the key types, as TranslateMessage would make them.
        std::wstring chars = wide(text);
        if (chars.empty() && (code & (rt::key::Ctrl | rt::key::Alt)) == 0) {
            if (vk == VK_BACK) chars = L"\b";
            if (vk == VK_RETURN) chars = L"\r";
            if (vk == VK_ESCAPE) chars = L"\x1B";
        }
        for (const wchar_t ch : chars) {
            HWND now = GetFocus();
            SendMessageW(now != nullptr ? now : target, alt ? WM_SYSCHAR : WM_CHAR, ch, lParam);
        }
    }
    HWND now = GetFocus();
    MSG up{now != nullptr ? now : target,
           alt ? static_cast<UINT>(WM_SYSKEYUP) : static_cast<UINT>(WM_KEYUP),
           vk,
           lParam | (1 << 30) | (1LL << 31),
           static_cast<DWORD>(GetMessageTime()),
           {}};
    if (IsWindow(up.hwnd)) DispatchMessageW(&up);
    return {};
}

std::string Win32Driver::mouse(int code) {
    Win32Window* w = active();
    if (w == nullptr) return "no active window";
    if (IsWindowEnabled(w->hwnd()) == FALSE) return {};
    HWND area = w->kind() == rt::WindowKind::Frame ? w->mdiClient() : w->hwnd();
    return clickWith(area, code, freeSpot(area));
}

std::string Win32Driver::close() {
    Win32Window* w = active();
    if (w == nullptr) return "no active window";
    const auto style = GetWindowLongPtrW(w->hwnd(), GWL_STYLE);
    if (!(style & WS_SYSMENU) && w->kind() != rt::WindowKind::Frame)
        return "the active window has no close box";
    // The close box's own command.
    SendMessageW(w->hwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    return {};
}

std::string Win32Driver::activate(int number) {
    Win32Window* w = windowing_->window(number);
    if (w == nullptr) return "window " + std::to_string(number) + " is not open";
    windowing_->activateAsLearner(*w);
    return {};
}

std::string Win32Driver::wait(long long hundredths) {
    if (!program_) return {};
    rt::Runtime& runtime = program_->runtime();
    const long long until = runtime.now() + hundredths;
    for (;;) {
        const auto tick = runtime.nextTimerTick();
        if (!tick || *tick > until) break;
        runtime.advanceClockTo(*tick);
        if (!settle()) return "the program did not become idle";
    }
    runtime.advanceClockTo(until);
    settle();
    return {};
}

std::string Win32Driver::mouseAt(int code, int x, int y, int number) {
    Win32Window* w = windowing_->window(number == 0 ? windowing_->activeWindow() : number);
    if (w == nullptr) return "window " + std::to_string(number) + " is not open";
    HWND area = w->kind() == rt::WindowKind::Frame ? w->mdiClient() : w->hwnd();
    RECT r{};
    GetClientRect(area, &r);
    if (x < 0 || y < 0 || x >= r.right || y >= r.bottom) {
        return "the point " + std::to_string(x) + " " + std::to_string(y) +
               " lies outside the window (" + std::to_string(r.right) + " x " +
               std::to_string(r.bottom) + ")";
    }
    // The click goes where the mouse is: to the innermost shown, enabled window there.
    HWND target = area;
    POINT at{x, y};
    for (;;) {
        HWND child = ChildWindowFromPointEx(target, at, CWP_SKIPINVISIBLE | CWP_SKIPDISABLED);
        if (child == nullptr || child == target) break;
        // Texts and drawings let the click through to their window.
        if (SendMessageW(child, WM_NCHITTEST, 0, 0) == HTTRANSPARENT) break;
        MapWindowPoints(target, child, &at, 1);
        target = child;
    }
    // The system activates the window a click lands in before the click itself; a
    // disabled one, or one in a disabled frame, takes no click at all.
    Win32Window* owner = windowing_->windowOf(target);
    if (owner != nullptr) {
        Win32Window* f = windowing_->frame();
        const bool inDisabledFrame = owner->kind() == rt::WindowKind::MdiChild && f != nullptr &&
                                     IsWindowEnabled(f->hwnd()) == FALSE;
        if (IsWindowEnabled(owner->hwnd()) == FALSE || inDisabledFrame) return {};
        if (owner->id() != windowing_->activeWindow()) windowing_->activateAsLearner(*owner);
    }
    return clickWith(target, code, at);
}

rt::Runtime* Win32Driver::runtime() {
    return program_ ? &program_->runtime() : nullptr;
}

}  // namespace tornavik::win32
