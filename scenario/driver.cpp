/*
 * Steps a manual clock from one due timer tick to the next, settling after each.
 */
#include "scenario/driver.h"

#include "runtime/runtime.h"

namespace tornavik::scenario {

std::string Driver::wait(long long hundredths) {
    rt::Runtime* program = runtime();
    if (program == nullptr) return {};
    const long long until = program->now() + hundredths;
    while (const auto tick = program->nextTimerTick()) {
        if (*tick > until) break;
        program->advanceClockTo(*tick);
        if (!settle()) return "the program did not settle (deadlock?)";
    }
    // The end of the wait need not itself be a tick.
    program->advanceClockTo(until);
    settle();
    return {};
}

}  // namespace tornavik::scenario
