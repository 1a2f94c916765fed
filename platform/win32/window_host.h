// What a window on the screen asks of the windowing system that holds it.
// Win32WindowingSystem is the one host; a window knows it only through this, so the two do
// not use each other.
#pragma once

#include <windows.h>

#include <vector>

#include "runtime/screen_geometry.h"
#include "runtime/windowing_system.h"

namespace tornavik::win32 {

class Win32Window;

class WindowHost {
  public:
    // The open windows, in opening order.
    virtual std::vector<Win32Window*> windows() const = 0;
    // Our window that `hwnd` is or lies in, or null.
    virtual Win32Window* windowOf(HWND hwnd) const = 0;
    // Reports the learner's input on `window` to the runtime.
    virtual void report(rt::WindowId window, rt::Input input) = 0;
    // Where top-level windows go that their layout does not place.
    virtual rt::Cascade& windowCascade() = 0;
    // Whether an activation now under way is the runtime's, not the learner's.
    virtual bool activating() const = 0;

  protected:
    ~WindowHost() = default;
};

}  // namespace tornavik::win32
