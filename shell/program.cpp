/*
 * Holds one run of the program together. State builds the runtime from the seed and the clock
 * option; start() then resets the shared number base before it hands MAIN to the runtime, since
 * MAIN's windows work with that base. The other calls pass straight through to the runtime.
 */
#include "shell/program.h"

#include <ctime>

#include "numberbase/zahlenbasis.h"
#include "runtime/runtime.h"
#include "shell/procedures.h"

namespace tornavik::shell {
namespace {

// Local date and time counted in seconds, so runs started in different seconds draw
// different tasks.
unsigned seedFromLocalTime() {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    // tm_yday reaches 365 at most, so with 366 per year no two dates share a number.
    const long long days = static_cast<long long>(local.tm_year) * 366 + local.tm_yday;
    const long long seconds = days * 86400 + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
    // Up to 2^32 seconds, passed in October 2035 by this count, the shifted half is 0 and the XOR
    // changes nothing.
    return static_cast<unsigned>(seconds ^ (seconds >> 32));
}

}  // namespace

struct Program::State {
    State(rt::WindowingSystem& ws, ProgramOptions o)
        : runtime(ws, rt::RuntimeOptions{o.seed ? *o.seed : seedFromLocalTime(), o.manualClock}) {}
    rt::Runtime runtime;
    bool started = false;
};

Program::Program(rt::WindowingSystem& windowing, ProgramOptions options)
    : state_(std::make_unique<State>(windowing, options)) {}

Program::~Program() {
    // A program that was never started has no end to wait for.
    if (state_->started) state_->runtime.waitForEnd();
}

void Program::start() {
    // The flag is never cleared, so one object runs MAIN once.
    if (state_->started) return;
    state_->started = true;
    Zahlenbasis = 2;  // every run starts afresh, also several in one process
    state_->runtime.startMain(MAIN);
}

rt::InputSink& Program::input() { return state_->runtime; }
rt::Runtime& Program::runtime() { return state_->runtime; }
int Program::wait() { return state_->runtime.waitForEnd(); }
std::optional<int> Program::exitCode() const { return state_->runtime.exitCode(); }

}  // namespace tornavik::shell
