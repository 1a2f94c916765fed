// Scenario scripts on the system's own windows: the Win32 adapter of the scenario driver.
// Every action arrives as the system's own messages to its standard controls (BM_CLICK,
// WM_CHAR, WM_KEYDOWN through the message loop, WM_COMMAND from the menu, WM_PASTE from
// the clipboard), and what the windows show is read back from the system (window texts,
// check states, visibility, enabled state, the focus).
//
// GUI thread only: the thread that made it.
#pragma once

#include <windows.h>

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/win32/win32_windowing_system.h"
#include "scenario/screen.h"
#include "scenario/screen_driver.h"

namespace tornavik::win32 {

class Win32Window;

class Win32Screen final : public scenario::Screen {
  public:
    Win32Screen();

    Win32WindowingSystem& windowing() override { return windowing_; }
    void attach(rt::InputSink& sink) override { windowing_.attach(sink); }
    void onFatal(std::function<void(const std::string&)> print) override;
    void pump() override { windowing_.pump(); }
    bool quiet() override;

    std::vector<rt::WindowId> open() override;
    rt::WindowId active() override { return windowing_.activeWindow(); }
    const rt::Layout* layout(rt::WindowId window) override;
    std::string title(rt::WindowId window) override;
    bool takesInput(rt::WindowId window) override;
    int focus(rt::WindowId window) override;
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

  private:
    HWND focusIn(Win32Window& w) const;
    HWND area(Win32Window& w) const;

    Win32WindowingSystem windowing_{Win32WindowingSystem::Mode::Scripted};
};

// The scenario driver on the system's own windows.
class Win32Driver final : public scenario::ScreenDriver {
  public:
    explicit Win32Driver(std::ostream& out);
    Win32Screen& win32Screen() { return static_cast<Win32Screen&>(screen()); }
    Win32WindowingSystem& windowing() { return win32Screen().windowing(); }
};

}  // namespace tornavik::win32
