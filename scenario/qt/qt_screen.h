// Scenario scripts on real Qt widgets: the Qt adapter of the scenario driver. Every action
// arrives as real widget events (mouse clicks, key presses with their text, menu actions),
// and what the windows show is read back from the widgets themselves.
//
// GUI thread only, with a QApplication (offscreen is enough).
#pragma once

#include <chrono>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/qt_windowing_system.h"
#include "scenario/screen.h"
#include "scenario/screen_driver.h"

class QWidget;

namespace tornavik::qt {

class QtWindow;

// Handles every event waiting now; widgets closed meanwhile are deleted.
void pumpEvents();
// scenario::settle on the Qt windowing system: until `ws` has shown everything posted to it
// and, with a runtime, every program thread waits idle.
bool settle(QtWindowingSystem& ws, rt::Runtime* runtime, std::chrono::milliseconds bound);
// Triggers the frame's menu item captioned `caption` (with its "&"); false when the frame's
// menu bar shows none.
bool chooseMenuItem(QtWindowingSystem& ws, const std::string& caption);

class QtScreen final : public scenario::Screen {
  public:
    QtScreen();

    QtWindowingSystem& windowing() override { return windowing_; }
    void attach(rt::InputSink& sink) override { windowing_.attach(sink); }
    void onFatal(std::function<void(const std::string&)> print) override;
    void pump() override { pumpEvents(); }
    bool quiet() override { return windowing_.quiet(); }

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
    // For the frame, its MDI area's background; for any other window the whole widget the
    // desktop sees (an MDI child's title bar included).
    scenario::Area clickArea(rt::WindowId window) override;
    void clickAt(rt::WindowId window, scenario::MouseClick click, int x, int y) override;

    // The widget clickAt clicks into, or null.
    QWidget* clickSurface(rt::WindowId window) const;

  private:
    QtWindowingSystem windowing_{QtWindowingSystem::Mode::Scripted};
};

// The scenario driver on real Qt widgets.
class QtDriver final : public scenario::ScreenDriver {
  public:
    explicit QtDriver(std::ostream& out);
    QtScreen& qtScreen() { return static_cast<QtScreen&>(screen()); }
    QtWindowingSystem& windowing() { return qtScreen().windowing(); }
};

}  // namespace tornavik::qt
