// The program as a whole: the runtime started on a windowing system, the random
// generator seeded, MAIN on thread 1, and the end of the run with its exit code.
#pragma once

#include <memory>
#include <optional>

#include "runtime/windowing_system.h"

namespace tornavik::rt {
class Runtime;
}  // namespace tornavik::rt

namespace tornavik::shell {

struct ProgramOptions {
    std::optional<unsigned> seed;  // none: seeded from the local date and time in seconds
    bool manualClock = false;      // scenarios move the clock themselves
};

class Program {
public:
    Program(rt::WindowingSystem& windowing, ProgramOptions options);
    ~Program();  // waits for the program's end

    // Starts MAIN on its own thread and returns at once.
    void start();
    // Where the windowing system sends the learner's input.
    rt::InputSink& input();
    rt::Runtime& runtime();
    // Blocks until every thread of the program has ended; the exit code (0, or 2 after a
    // fatal error).
    int wait();
    std::optional<int> exitCode() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace tornavik::shell
