#include "platform/win32/win32_windowing_system.h"

#include <algorithm>
#include <cstdio>
#include <future>

#include "platform/win32/accessibility.h"
#include "platform/win32/dpi.h"
#include "platform/win32/key_codes.h"
#include "platform/win32/text.h"
#include "platform/win32/win32_printing.h"
#include "platform/win32/win32_window.h"
#include "runtime/events.h"
#include "runtime/input_rules.h"

namespace tornavik::win32 {
namespace {

constexpr UINT kWork = WM_APP + 1;
constexpr UINT kNotice = WM_APP + 2;  // a notice's box, shown outside a run of work
constexpr wchar_t kWakeClass[] = L"TornavikWake";

// Runs a scope as an activation the runtime asked for.
class Activating {
  public:
    explicit Activating(int& count) : count_(count) { ++count_; }
    ~Activating() { --count_; }
    Activating(const Activating&) = delete;
    Activating& operator=(const Activating&) = delete;

  private:
    int& count_;
};

}  // namespace

void Win32WindowingSystem::declareDpiAwareness() {
    declareProcessDpiAwareness();
}

Win32WindowingSystem::Win32WindowingSystem(Mode mode) : mode_(mode) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = wakeProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kWakeClass;
    RegisterClassExW(&wc);
    wake_ = CreateWindowExW(0, kWakeClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), nullptr);
    if (wake_ == nullptr) {
        wakeError_ = GetLastError();
        return;
    }
    SetWindowLongPtrW(wake_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

Win32WindowingSystem::~Win32WindowingSystem() {
    // Children before the frame that owns them.
    while (!windows_.empty())
        windows_.erase(std::prev(windows_.end()));
    if (wake_ != nullptr) DestroyWindow(wake_);
    endAccessibility();
}

LRESULT CALLBACK Win32WindowingSystem::wakeProc(HWND hwnd, UINT message, WPARAM wParam,
                                                LPARAM lParam) {
    if (message == kWork) {
        auto* self =
            reinterpret_cast<Win32WindowingSystem*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self != nullptr) self->work_.drain();
        return 0;
    }
    if (message == kNotice) {
        auto* self =
            reinterpret_cast<Win32WindowingSystem*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self != nullptr) self->showNotice();
        return 0;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

void Win32WindowingSystem::post(std::function<void()> work) {
    // One wake-up for a run of work; the GUI thread takes all that has come by then.
    if (work_.post(std::move(work))) PostMessageW(wake_, kWork, 0, 0);
}

// --- from program threads

void Win32WindowingSystem::openWindow(const rt::WindowView& view) {
    post([this, view] {
        Win32Window* over = window(view.placedOver);
        auto owned = std::make_unique<Win32Window>(*this, view, frame(), over);
        if (owned->hwnd() == nullptr) {
            // The system would not make it (no display to draw on, no memory, its quota
            // of windows spent): the program cannot go on without the window.
            const DWORD error = GetLastError();
            showFatal("The window " + std::string(view.layout->name) +
                      " could not be created (system error " + std::to_string(error) + ")");
            return;
        }
        Win32Window& w = *owned;
        windows_[view.id] = std::move(owned);
        // The system activates a window as it shows it; the runtime's activateWindow follows.
        Activating scope(activating_);
        w.show();
    });
}

void Win32WindowingSystem::updateControl(rt::WindowId id, int index, const rt::ControlView& view) {
    post([this, id, index, view] {
        if (Win32Window* w = window(id)) w->update(index, view);
    });
}

void Win32WindowingSystem::setFocus(rt::WindowId id, int index, bool selectAll) {
    post([this, id, index, selectAll] {
        if (Win32Window* w = window(id)) w->focus(index, selectAll);
    });
}

void Win32WindowingSystem::setWindowEnabled(rt::WindowId id, bool enabled) {
    post([this, id, enabled] {
        Win32Window* w = window(id);
        if (w == nullptr) return;
        {
            Activating scope(activating_);
            w->setInputEnabled(enabled);
        }
        if (Win32Window* deferred = window(deferredActivation_); deferred != nullptr && enabled)
            activate(*deferred);
    });
}

void Win32WindowingSystem::setKeyBindings(rt::WindowId id, const std::vector<int>& keys) {
    post([this, id, keys] {
        if (Win32Window* w = window(id)) w->setKeys(keys);
    });
}

void Win32WindowingSystem::activateWindow(rt::WindowId id) {
    post([this, id] {
        if (Win32Window* w = window(id)) activate(*w);
    });
}

void Win32WindowingSystem::setTitle(rt::WindowId id, const std::string& title) {
    post([this, id, title] {
        if (Win32Window* w = window(id)) w->setTitle(title);
    });
}

void Win32WindowingSystem::lowerWindow(rt::WindowId id) {
    post([this, id] {
        Win32Window* w = window(id);
        if (w == nullptr || w->kind() != rt::WindowKind::MdiChild) return;
        Activating scope(activating_);
        SetWindowPos(w->hwnd(), HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    });
}

void Win32WindowingSystem::closeWindow(rt::WindowId id) {
    post([this, id] { closeNow(id); });
}

rt::PrintResult Win32WindowingSystem::print(const rt::PrintDocument& document) {
    // The dialog and the drawing are the GUI thread's; this program thread waits for them.
    std::promise<rt::PrintResult> done;
    std::future<rt::PrintResult> result = done.get_future();
    post([this, &document, &done] {
        Win32Window* f = frame();
        done.set_value(printDocument(document, f != nullptr ? f->hwnd() : nullptr, printFile_));
    });
    return result.get();
}

void Win32WindowingSystem::closingDown() {
    post([this] {
        // Each closing child would have the MDI client repaint what it uncovered: a
        // hundred repaints of windows that go a moment later.
        if (Win32Window* f = frame(); f != nullptr && f->mdiClient() != nullptr)
            SendMessageW(f->mdiClient(), WM_SETREDRAW, FALSE, 0);
    });
}

void Win32WindowingSystem::notice(std::string_view message) {
    post([this, text = std::string(message)] {
        notices_.push_back(text);
        // The box's own message loop runs the work that comes meanwhile: shown from inside
        // a run of work, it would run later work before the rest of that run.
        if (mode_ == Mode::Interactive) PostMessageW(wake_, kNotice, 0, 0);
    });
}

void Win32WindowingSystem::showNotice() {
    if (shownNotices_ >= notices_.size()) return;
    const std::wstring text = wide(notices_[shownNotices_++]);
    Win32Window* f = frame();
    MessageBoxW(f != nullptr ? f->hwnd() : nullptr, text.c_str(), L"Tornavik",
                MB_OK | MB_ICONINFORMATION);
}

void Win32WindowingSystem::announce(rt::WindowId id, const std::vector<int>& indices) {
    post([this, id, indices] {
        if (Win32Window* w = window(id)) w->announce(indices);
    });
}

void Win32WindowingSystem::fatalError(std::string_view message) {
    post([this, text = std::string(message)] { showFatal(text); });
}

void Win32WindowingSystem::showFatal(const std::string& text) {
    // The first says why; another met while its box is open (its modal loop still does
    // the program's work) adds nothing.
    if (fatalShown_) return;
    fatalShown_ = true;
    if (mode_ == Mode::Scripted) {
        if (onFatal) onFatal(text);
        return;
    }
    Win32Window* f = frame();
    if (f == nullptr || f->hwnd() == nullptr) {
        // Without the frame there is no desktop to show a box on (under Wine the box
        // would wait for ever): the message goes where the output is redirected.
        std::fprintf(stderr, "Runtime error: %s\n", text.c_str());
        std::fflush(stderr);
        PostQuitMessage(2);
        return;
    }
    fatalBoxOpen_ = true;
    MessageBoxW(f->hwnd(), wide(text).c_str(), L"Runtime error", MB_OK | MB_ICONERROR);
    fatalBoxOpen_ = false;
    // The program ends with the box, whatever its threads are still doing.
    PostQuitMessage(2);
}

void Win32WindowingSystem::programEnded(int exitCode) {
    post([this, exitCode] {
        ended_ = exitCode;
        if (mode_ == Mode::Interactive && !fatalBoxOpen_) PostQuitMessage(exitCode);
    });
}

// --- GUI thread

void Win32WindowingSystem::closeNow(rt::WindowId id) {
    auto it = windows_.find(id);
    if (it == windows_.end()) return;
    std::unique_ptr<Win32Window> closing = std::move(it->second);
    windows_.erase(it);
    if (deferredActivation_ == id) deferredActivation_ = 0;
    // The system activates another window as this one goes; the runtime names the one
    // with activateWindow.
    Activating scope(activating_);
    closing->destroy();
}

void Win32WindowingSystem::activate(Win32Window& w) {
    Activating scope(activating_);
    deferredActivation_ = 0;
    Win32Window* top = w.kind() == rt::WindowKind::MdiChild ? frame() : &w;
    if (top != nullptr &&
        (IsWindowEnabled(top->hwnd()) == FALSE || IsWindowEnabled(w.hwnd()) == FALSE)) {
        // The system activates no disabled window; the runtime's choice waits for it.
        deferredActivation_ = w.id();
        return;
    }
    switch (w.kind()) {
        case rt::WindowKind::MdiChild:
            if (Win32Window* f = frame()) {
                if (GetActiveWindow() != f->hwnd()) SetActiveWindow(f->hwnd());
                SendMessageW(f->mdiClient(), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(w.hwnd()), 0);
            }
            break;
        case rt::WindowKind::Frame:
        case rt::WindowKind::Plain:
            SetForegroundWindow(w.hwnd());
            SetActiveWindow(w.hwnd());
            break;
    }
    w.takeFocus();
}

Win32Window* Win32WindowingSystem::window(rt::WindowId id) const {
    auto it = windows_.find(id);
    return it == windows_.end() ? nullptr : it->second.get();
}

std::vector<Win32Window*> Win32WindowingSystem::windows() const {
    std::vector<Win32Window*> all;
    for (const auto& [id, w] : windows_)
        all.push_back(w.get());
    return all;
}

Win32Window* Win32WindowingSystem::frame() const {
    for (const auto& [id, w] : windows_) {
        if (w->kind() == rt::WindowKind::Frame) return w.get();
    }
    return nullptr;
}

Win32Window* Win32WindowingSystem::windowOf(HWND hwnd) const {
    for (HWND h = hwnd; h != nullptr; h = GetAncestor(h, GA_PARENT)) {
        for (const auto& [id, w] : windows_) {
            if (w->hwnd() == h) return w.get();
        }
        if (h == GetDesktopWindow()) break;
    }
    return nullptr;
}

rt::WindowId Win32WindowingSystem::activeWindow() const {
    if (Win32Window* w = windowOf(GetFocus())) return w->id();
    Win32Window* top = windowOf(GetActiveWindow());
    if (top == nullptr) return 0;
    if (top->kind() == rt::WindowKind::Frame) {
        HWND child = reinterpret_cast<HWND>(SendMessageW(top->mdiClient(), WM_MDIGETACTIVE, 0, 0));
        if (Win32Window* c = windowOf(child)) return c->id();
    }
    return top->id();
}

void Win32WindowingSystem::report(rt::WindowId window, rt::Input input) {
    if (sink_ != nullptr) sink_->input(window, std::move(input));
}

bool Win32WindowingSystem::preTranslate(const MSG& msg) {
    if (msg.message != WM_KEYDOWN && msg.message != WM_SYSKEYDOWN) return false;
    Win32Window* w = windowOf(msg.hwnd);
    if (w == nullptr) return false;
    const int code = keyCode(msg.wParam);
    if (code == 0) return false;
    if (!w->inputEnabled()) return true;  // a window that takes no input takes no key
    if (auto routed = rt::routeKey(w->keys(), code)) {
        report(w->id(), std::move(*routed));
        return true;
    }
    // The arrow keys within an option are the runtime's too.
    if (const int focused = w->focusedControl(); focused >= 0) {
        const auto kind = w->layout().controls[static_cast<std::size_t>(focused)].kind;
        if (const int step = rt::groupStep(kind, code); step != 0) {
            report(w->id(), rt::Input{rt::Input::Kind::GroupStep, focused, step, {}});
            return true;
        }
    }
    return false;  // the control with the focus has it
}

void Win32WindowingSystem::dispatch(MSG& msg) {
    if (preTranslate(msg)) return;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
}

int Win32WindowingSystem::run() {
    if (wake_ == nullptr) {
        // No window at all could be made (under Wine: no display): nothing the program
        // asks would ever be done, so it ends at once, as after a fatal error. No box
        // can show it either; where the output is redirected, the message goes there.
        fatalShown_ = true;
        const std::string text = "Runtime error: no window can be created (system error " +
                                 std::to_string(wakeError_) + "); the program cannot show itself\n";
        if (onFatal) onFatal(text);
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
        return 2;
    }
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        dispatch(msg);
    return static_cast<int>(msg.wParam);
}

void Win32WindowingSystem::pump() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        dispatch(msg);
    }
}

}  // namespace tornavik::win32
