// Runs the program on real Qt widgets for scenario scripts: every action arrives as real
// widget events (mouse clicks, key presses with their text, menu actions), and what the
// windows show is read back from the widgets themselves. A script that passes headless
// and fails here has found a place where the screen and the runtime's model differ.
//
// GUI thread only, with a QApplication (offscreen is enough).
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scenario/driver.h"

class QWidget;

namespace tornavik::shell {
class Program;
}

namespace tornavik::qt {

class QtWindowingSystem;
class QtWindow;

class QtDriver final : public scenario::Driver {
  public:
    // A fatal error prints `fatal "TEXT"` to `out`, as the headless run does.
    explicit QtDriver(std::ostream& out);
    ~QtDriver() override;  // ends a program the script left running

    void start(unsigned seed) override;
    bool settle() override;
    std::optional<int> exitCode() override;
    std::size_t threadCount() override;
    std::vector<scenario::ShownWindow> windows() override;

    std::string menu(const std::string& text) override;
    std::string click(int field) override;
    std::string type(const std::string& utf8) override;
    std::string paste(const std::string& utf8) override;
    std::string key(int code, const std::string& text) override;
    std::string mouse(int code) override;
    std::string close() override;
    std::string activate(int number) override;
    std::string wait(long long hundredths) override;
    // Window `number`'s inside is, for the frame, its MDI area's background, for any other
    // window the whole widget the desktop sees (an MDI child's title bar included).
    std::string mouseAt(int code, int x, int y, int number) override;
    rt::Runtime* runtime() override;

    // The widget mouseAt clicks into for window `number`, or null.
    QWidget* clickArea(int number) const;

    QtWindowingSystem& windowing() { return *windowing_; }

  private:
    QtWindow* active() const;
    // Settles for at most `ms` milliseconds; false if the program is still busy then.
    bool settleFor(int ms);

    std::unique_ptr<QtWindowingSystem> windowing_;
    std::unique_ptr<shell::Program> program_;
};

}  // namespace tornavik::qt
