// Type-ahead on Win32: key messages that come while the program has not yet handled an
// input that may open or close a window or move the focus (rt::holdsKeysBack) wait, in
// order, and then go to the control that has the keyboard by then. Without it a key
// typed right after Alt+T lands in the window that is about to lose the keyboard, and a
// second Ctrl+F4 in the window the first one closes.
//
// GUI thread only: the message loop asks it about every message before dispatching.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <deque>
#include <functional>

#include "runtime/windowing_system.h"

namespace tornavik::win32 {

class TypeAhead {
  public:
    struct Hooks {
        std::function<bool(HWND)> ours;         // a window of the program, or inside one
        std::function<void(MSG&)> dispatch;     // the message loop's own handling
        std::function<void(bool)> boundTimer;   // starts (true) or stops the wait's bound
    };
    explicit TypeAhead(Hooks hooks) : hooks_(std::move(hooks)) {}

    // Before `in` goes to the runtime.
    void reported(const rt::Input& in);
    // The runtime has handled the first `inputs` of them (rt::WindowingSystem::caughtUp).
    void caughtUp(std::uint64_t inputs);
    // The wait's bound has passed: what is held goes now.
    void boundPassed();
    // True when `msg`, a key for one of the program's windows, is held to go later.
    bool hold(const MSG& msg);
    bool holding() const { return !held_.empty(); }

  private:
    struct Held {
        MSG msg;
        std::array<BYTE, 256> keys;  // the keyboard's state when it came, for its characters
    };
    bool waiting() const { return handled_ < reported_; }
    void release();
    void deliver(Held& held);

    Hooks hooks_;
    std::uint64_t reported_ = 0;
    std::uint64_t handled_ = 0;
    std::deque<Held> held_;
    bool delivering_ = false;
};

}  // namespace tornavik::win32
