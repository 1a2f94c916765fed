// Runs the program on the system's own windows for scenario scripts: every action
// arrives as the system's own messages to its standard controls (BM_CLICK, WM_CHAR,
// WM_KEYDOWN through the message loop, WM_COMMAND from the menu, WM_PASTE from the
// clipboard), and what the windows show is read back from the system (window texts,
// check states, visibility, enabled state, the focus). A script that passes headless and
// fails here has found a place where the screen and the runtime's model differ.
//
// GUI thread only: the thread that made it.
#pragma once

#include <windows.h>

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scenario/driver.h"

namespace tornavik::shell {
class Program;
}

namespace tornavik::win32 {

class Win32WindowingSystem;
class Win32Window;

class Win32Driver final : public scenario::Driver {
  public:
    // A fatal error prints `fatal "TEXT"` to `out`, as the headless run does.
    explicit Win32Driver(std::ostream& out);
    ~Win32Driver() override;  // ends a program the script left running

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
    // Window `number`'s client area (for the frame, its MDI client's).
    std::string mouseAt(int code, int x, int y, int number) override;
    rt::Runtime* runtime() override;

    Win32WindowingSystem& windowing() { return *windowing_; }

  private:
    Win32Window* active() const;
    HWND focusIn(Win32Window& w) const;
    bool settleFor(DWORD ms);

    std::unique_ptr<Win32WindowingSystem> windowing_;
    std::unique_ptr<shell::Program> program_;
};

}  // namespace tornavik::win32
