// What a window on the screen asks of the windowing system that holds it. QtWindowingSystem
// is the one host; a window knows it only through this, so the two do not use each other.
#pragma once

#include "runtime/screen_geometry.h"
#include "runtime/windowing_system.h"

namespace tornavik::qt {

class QtWindow;

class WindowHost {
  public:
    // The program's frame, or null while it has none.
    virtual QtWindow* frame() const = 0;
    // Where top-level windows go that the layout does not place.
    virtual rt::Cascade& windowCascade() = 0;
    // Reports the learner's input on `window` to the runtime.
    virtual void report(rt::WindowId window, rt::Input input) = 0;
    // Qt's activation may have changed; looked at once the queued work is done.
    virtual void scheduleActivationCheck() = 0;

  protected:
    ~WindowHost() = default;
};

}  // namespace tornavik::qt
