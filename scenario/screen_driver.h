// Scenario scripts on a real screen: the program runs on a toolkit's windowing system, every
// action arrives as that toolkit's own input and what the windows show is read back from
// the toolkit (Screen), not from the runtime. A script that passes headless and fails here
// has found a place where the screen and the runtime's model differ.
//
// GUI thread only: the thread that made it.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scenario/driver.h"
#include "scenario/screen.h"

namespace tornavik::shell {
class Program;
}

namespace tornavik::scenario {

class ScreenDriver : public Driver {
  public:
    // A fatal error prints `fatal "TEXT"` to `out`, as the headless run does.
    ScreenDriver(std::unique_ptr<Screen> screen, std::ostream& out);
    ~ScreenDriver() override;  // ends a program the script left running

    void start(unsigned seed) override;
    bool settle() override;
    std::optional<int> exitCode() override;
    std::size_t threadCount() override;
    std::vector<ShownWindow> windows() override;

    std::string menu(const std::string& text) override;
    std::string click(int field) override;
    std::string type(const std::string& utf8) override;
    std::string paste(const std::string& utf8) override;
    std::string key(int code, const std::string& text) override;
    std::string mouse(int code) override;
    std::string close() override;
    std::string activate(int number) override;
    std::string mouseAt(int code, int x, int y, int number) override;
    std::optional<std::pair<int, int>> clickArea(int number) override;
    rt::Runtime* runtime() override;

    Screen& screen() { return *screen_; }

  private:
    bool settleFor(std::chrono::milliseconds bound);

    std::unique_ptr<Screen> screen_;
    std::unique_ptr<shell::Program> program_;
};

}  // namespace tornavik::scenario
