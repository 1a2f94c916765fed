// Scenario scripts on the system's own windows: the Win32 adapter of the scenario driver.
// Every action arrives as the system's own messages to its standard controls (BM_CLICK,
// WM_CHAR, WM_KEYDOWN through the message loop, WM_COMMAND from the menu, WM_PASTE from
// the clipboard), and what the windows show is read back from the system (window texts,
// check states, visibility, enabled state, the focus).
//
// GUI thread only: the thread that made it.
#pragma once

#include <iosfwd>
#include <memory>

#include "platform/win32/win32_windowing_system.h"
#include "scenario/screen_driver.h"

namespace tornavik::win32 {

class Win32Screen;

// The scenario driver on the system's own windows.
class Win32Driver final : public scenario::ScreenDriver {
  public:
    explicit Win32Driver(std::ostream& out);
    Win32WindowingSystem& windowing();

  private:
    explicit Win32Driver(std::unique_ptr<Win32Screen> screen, std::ostream& out);
    Win32Screen* win32_;
};

}  // namespace tornavik::win32
