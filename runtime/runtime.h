// The window runtime: the one object that owns every window's model, the program's
// threads and the program lock.
//
// There is one Runtime per run of the program (tests make several runs in turn). Program
// code reaches it through the free functions of window.h; windowing systems through
// InputSink; drivers and tests through the rest of this header.
//
// Thread rules: input() is thread-safe and never waits for a program thread. waitIdle()
// and the clock calls are for the one thread that drives a run (a test or a scenario
// runner), never for program threads.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/window.h"
#include "runtime/windowing_system.h"

namespace tornavik::rt {

struct RuntimeOptions {
    unsigned seed = 1;
    bool manualClock = false;          // time moves only by advanceClockTo()
    std::size_t threadCapacity = 256;  // the thread table's fixed size
    // The system windows all open windows may take together, each one for itself and one
    // per control. Windows gives a process at most 10 000 window handles and fails every
    // window beyond them; the rest is room for what the system adds (menus, the MDI client,
    // tooltips). A window that would go over it is refused with a notice.
    std::size_t windowBudget = 9000;
};

class Runtime final : public InputSink {
public:
    Runtime(WindowingSystem& windowing, RuntimeOptions options);
    ~Runtime() override;  // joins every thread that is left
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Runs `main` as thread 1 and returns at once. When it returns, the windows still open
    // on it are closed and the run ends once every other thread has ended.
    void startMain(Procedure main);
    // Blocks until the run has ended; its exit code.
    int waitForEnd();
    std::optional<int> exitCode() const;

    void input(WindowId window, Input in) override;

    // Waits until every program thread waits for an event with nothing queued for it (or
    // the run has ended). False after `timeout`.
    bool waitIdle(std::chrono::milliseconds timeout);

    // Manual clock: hundredths of a second since the start of the run.
    long long now() const;
    // The earliest timer tick due after now, if any window has a timer.
    std::optional<long long> nextTimerTick() const;
    // Moves the manual clock to `time` and queues the ticks due until then: one Timer event
    // per window, however many of its ticks fell due.
    void advanceClockTo(long long time);

    // Ends the run at once: every program thread unwinds, closing its windows. For a
    // driver that leaves a run it no longer needs.
    void abandon();

    // How many program threads are alive (the thread table's use).
    std::size_t threadCount() const;

    // Every open window as the runtime holds it to be shown now (its controls, focus and
    // enabled state), in opening order, and the window it holds active: for a driver that
    // checks a screen against it, while the program is idle.
    struct Snapshot {
        std::vector<WindowView> windows;
        WindowId active = 0;
    };
    Snapshot snapshot() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace tornavik::rt
