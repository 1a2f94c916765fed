// What a scenario script needs from a running program: act on it as a learner would and
// read what its windows show. One implementation drives the headless windowing system,
// another (ScreenDriver) a real screen, Qt widgets or Win32 windows, so one script checks
// all three.
//
// The runner calls every method from one thread, and only after settle().
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "runtime/layout.h"

namespace tornavik::rt {
class Runtime;
}

namespace tornavik::scenario {

struct ShownControl {
    int field = 0;
    rt::ControlKind kind = rt::ControlKind::Fixed;
    std::string text;  // UTF-8, as shown, without trailing blanks
    bool hidden = false;
    bool disabled = false;  // by itself or an enclosing option or group
    bool checked = false;
    int choice = 0;         // option: 1..n, 0 = none
};

struct ShownWindow {
    int number = 0;  // opening order, the frame is 1
    std::string title;
    rt::WindowKind kind = rt::WindowKind::Plain;
    bool active = false;
    bool disabled = false;
    int focus = 0;  // field with the focus, 0 = none
    std::vector<ShownControl> controls;  // those with a field number, in field order
};

class Driver {
public:
    virtual ~Driver() = default;

    // Starts the program with this seed; the clock is a manual one.
    virtual void start(unsigned seed) = 0;
    // Waits until every program thread is idle and the screen shows the result. Returns
    // false when that does not happen within the watchdog's time.
    virtual bool settle() = 0;
    // The exit code once the program has ended.
    virtual std::optional<int> exitCode() = 0;
    // How many of the program's threads are alive.
    virtual std::size_t threadCount() = 0;

    virtual std::vector<ShownWindow> windows() = 0;

    // Each returns an error text for the script, or an empty string when done.
    virtual std::string menu(const std::string& text) = 0;
    virtual std::string click(int field) = 0;
    virtual std::string type(const std::string& utf8) = 0;
    // Pastes TEXT into the entry with the focus, as from the clipboard: what the entry's
    // rules admit goes in, the rest is dropped.
    virtual std::string paste(const std::string& utf8) = 0;
    // `code`: the key code with modifiers; `text`: what the key types where no binding
    // takes it (empty for keys that type nothing).
    virtual std::string key(int code, const std::string& text) = 0;
    virtual std::string mouse(int code) = 0;
    virtual std::string close() = 0;
    virtual std::string activate(int number) = 0;
    // Lets `hundredths` pass on the program's clock, tick by tick, settling after every
    // tick so that each tick's consequences happen before the next.
    virtual std::string wait(long long hundredths);

    // Only where there is a real screen: a click with mouse code `code` at pixel `x`, `y` of
    // window `number`'s inside (0: the active window), on whatever lies there.
    virtual std::string mouseAt(int code, int x, int y, int number) {
        (void)code, (void)x, (void)y, (void)number;
        return "a click at a point needs a real screen (--qt or --win32)";
    }
    // The size of the inside that mouseAt's points are in; none where there is no real
    // screen or no such window.
    virtual std::optional<std::pair<int, int>> clickArea(int number) {
        (void)number;
        return std::nullopt;
    }

    // The runtime of the program's current run (null before start), for checks against its
    // model.
    virtual rt::Runtime* runtime() { return nullptr; }
};

}  // namespace tornavik::scenario
