// The Win32 windowing system: mirrors the runtime's windows into the system's own windows
// (an MDI frame with its MDICLIENT, MDI children, owned pop-ups, standard controls) on the
// GUI thread and turns the learner's messages into the runtime's input.
//
// Thread rules: the rt::WindowingSystem calls come from program threads holding the
// program lock; each only queues its work and posts one wake-up message to the GUI
// thread, never waiting for it. Everything else is for the GUI thread, the thread that
// made this object and runs its message loop. Input goes to the runtime through
// InputSink, which only queues, so no program code runs inside a window procedure.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/window_host.h"
#include "runtime/gui_work.h"
#include "runtime/windowing_system.h"

namespace tornavik::win32 {

class Win32Window;

class Win32WindowingSystem final : public rt::WindowingSystem, public WindowHost {
  public:
    enum class Mode {
        Interactive,  // a fatal error shows its box; the program's end ends the message loop
        Scripted,     // scenario scripts: no box that would wait for a person
    };

    explicit Win32WindowingSystem(Mode mode = Mode::Interactive);
    ~Win32WindowingSystem() override;
    Win32WindowingSystem(const Win32WindowingSystem&) = delete;
    Win32WindowingSystem& operator=(const Win32WindowingSystem&) = delete;

    // Declares the process per-monitor DPI aware where the manifest has not already (the
    // call fails harmlessly then). Call before the first window.
    static void declareDpiAwareness();

    void attach(rt::InputSink& sink) { sink_ = &sink; }
    // Scripted mode: called on the GUI thread with the text of a fatal error.
    std::function<void(const std::string&)> onFatal;
    // For the programs that drive this system: every document is drawn into the metafiles
    // FILE-1.emf, FILE-2.emf, ... without the print dialog. Set before the program starts.
    void printInto(std::string file) { printFile_ = std::move(file); }

    // --- rt::WindowingSystem, from program threads
    void openWindow(const rt::WindowView& view) override;
    void updateControl(rt::WindowId window, int index, const rt::ControlView& view) override;
    void setFocus(rt::WindowId window, int index, bool selectAll) override;
    void setWindowEnabled(rt::WindowId window, bool enabled) override;
    void setKeyBindings(rt::WindowId window, const std::vector<int>& keys) override;
    void activateWindow(rt::WindowId window) override;
    void setTitle(rt::WindowId window, const std::string& title) override;
    void lowerWindow(rt::WindowId window) override;
    void closeWindow(rt::WindowId window) override;
    rt::PrintResult print(const rt::PrintDocument& document) override;
    void closingDown() override;
    void notice(std::string_view text) override;
    void announce(rt::WindowId window, const std::vector<int>& indices) override;
    void fatalError(std::string_view text) override;
    void programEnded(int exitCode) override;

    // --- GUI thread
    // The message loop, until the program has ended; its exit code.
    int run();
    // Handles every message waiting now and returns (for drivers).
    void pump();
    // The message loop's handling of one message: the keys the runtime decides first (its
    // bindings, Tab and Shift+Tab, the close key), then the system's translation of a key
    // into characters, then the window's procedure.
    void dispatch(MSG& msg);

    Win32Window* window(rt::WindowId id) const;
    std::vector<Win32Window*> windows() const override;  // open ones, in opening order
    Win32Window* frame() const;
    // Our window that `hwnd` is or lies in, or null.
    Win32Window* windowOf(HWND hwnd) const override;
    // The window the system shows as active: the one holding the keyboard focus, else the
    // active top-level window (for the frame, its active MDI child); 0 = none.
    rt::WindowId activeWindow() const;
    // True when everything the runtime has sent is on the screen.
    bool quiet() const { return work_.quiet(); }
    std::optional<int> ended() const { return ended_; }
    bool fatalShown() const { return fatalShown_; }
    // The notices' texts so far (Scripted mode shows no box for them).
    const std::vector<std::string>& notices() const { return notices_; }

    // For the windows: reports the learner's input.
    void report(rt::WindowId window, rt::Input input) override;
    // Makes the system activate `window`, as the runtime asks; not reported as input.
    void activate(Win32Window& window);
    // Whether an activation now under way is the runtime's, not the learner's.
    rt::Cascade& windowCascade() override { return windowCascade_; }
    bool activating() const override { return activating_ > 0; }

  private:
    // Before the system sees a message: true when the runtime's keys have taken it.
    bool preTranslate(const MSG& msg);
    void post(std::function<void()> work);
    void closeNow(rt::WindowId id);
    // The "Runtime error" box (Scripted: onFatal), then the end with exit code 2.
    void showFatal(const std::string& text);
    void showNotice();
    static LRESULT CALLBACK wakeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    Mode mode_;
    std::string printFile_;
    rt::InputSink* sink_ = nullptr;
    HWND wake_ = nullptr;  // a message-only window: the program threads' work arrives here
    rt::GuiWork work_;  // the program threads' work
    std::map<rt::WindowId, std::unique_ptr<Win32Window>> windows_;
    int activating_ = 0;
    // The window the runtime made active while the system could not activate it (it or
    // its frame disabled): activated as soon as it can be.
    rt::WindowId deferredActivation_ = 0;
    std::optional<int> ended_;
    bool fatalShown_ = false;
    DWORD wakeError_ = 0;  // why the wake window could not be made, where it could not
    bool fatalBoxOpen_ = false;
    std::vector<std::string> notices_;
    std::size_t shownNotices_ = 0;
    rt::Cascade windowCascade_;
};

}  // namespace tornavik::win32
