// Scenario scripts on real Qt widgets: the Qt adapter of the scenario driver. Every action
// arrives as real widget events (mouse clicks, key presses with their text, menu actions),
// and what the windows show is read back from the widgets themselves.
//
// GUI thread only, with a QApplication (offscreen is enough).
#pragma once

#include <chrono>
#include <iosfwd>
#include <memory>
#include <string>

#include "platform/qt/qt_windowing_system.h"
#include "scenario/screen_driver.h"

class QWidget;

namespace tornavik::qt {

// Handles every event waiting now; widgets closed meanwhile are deleted.
void pumpEvents();
// scenario::settle on the Qt windowing system: until `ws` has shown everything posted to it
// and, with a runtime, every program thread waits idle.
bool settle(QtWindowingSystem& ws, rt::Runtime* runtime, std::chrono::milliseconds bound);
// Triggers the frame's menu item captioned `caption` (with its "&"); false when the frame's
// menu bar shows none.
bool chooseMenuItem(QtWindowingSystem& ws, const std::string& caption);

class QtScreen;

// The scenario driver on real Qt widgets.
class QtDriver final : public scenario::ScreenDriver {
  public:
    explicit QtDriver(std::ostream& out);
    QtWindowingSystem& windowing();
    // The widget a click at a point of window `id` goes into (for the frame, its MDI area's
    // background; for any other window the whole widget the desktop sees, an MDI child's
    // title bar included), or null.
    QWidget* clickSurface(rt::WindowId id) const;

  private:
    explicit QtDriver(std::unique_ptr<QtScreen> screen, std::ostream& out);
    QtScreen* qt_;
};

}  // namespace tornavik::qt
