// The headless figures: how long one learner input takes through a window's thread until
// the screen shows its result, with one window open and with a hundred, and how long the
// program takes to close down with a hundred tool windows open; and a keypad digit into
// the calculator, for counting what one digit costs (not a figure).
//
// The program runs unchanged on the headless windowing system with a manual clock. The
// input is timed at the boundary: from the moment it is handed to the runtime until the
// windowing system is told of the changed control. What the headless learner does before
// it sends (copying the whole screen to find the window) is the test driver's cost, not
// the program's, and is left out.
//
//     tornavik-bench-headless [--figures] [benchmark options]
//
// With --figures it runs the figures' benchmarks with repetitions interleaved at random and
// prints one line per figure, NAME VALUE UNIT; otherwise it is an ordinary benchmark program.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "calculator/fields.h"
#include "platform/headless/headless.h"
#include "runtime/events.h"
#include "runtime/runtime.h"
#include "shell/program.h"

namespace tornavik::bench {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

constexpr auto kWatchdog = 10s;
constexpr int kVerdictField = 14;  // "Ergebnis" of the encoding window
constexpr int kAnswerField = 13;   // "Antwort"

// Every sample of every benchmark by name, for the figures: medians over all repetitions.
std::map<std::string, std::vector<double>>& samples() {
    static std::map<std::string, std::vector<double>> all;
    return all;
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 == 1 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "tornavik-bench-headless: %s\n", what.c_str());
    std::exit(1);
}

// Passes everything on to the headless screen and notes the moment one watched control
// changes, so that the benchmark waits for it without polling.
class WatchedScreen final : public rt::WindowingSystem {
  public:
    headless::HeadlessWindowingSystem& headless() { return inner_; }

    void watch(rt::WindowId window, int index, std::string shownText) {
        std::lock_guard lock(mutex_);
        window_ = window;
        index_ = index;
        before_ = std::move(shownText);
        changedAt_.reset();
    }
    std::optional<Clock::time_point> waitForChange() {
        std::unique_lock lock(mutex_);
        changed_.wait_for(lock, kWatchdog, [&] { return changedAt_.has_value(); });
        window_ = 0;
        return changedAt_;
    }

    void openWindow(const rt::WindowView& view) override { inner_.openWindow(view); }
    void updateControl(rt::WindowId window, int index, const rt::ControlView& view) override {
        inner_.updateControl(window, index, view);
        const auto now = Clock::now();
        std::lock_guard lock(mutex_);
        if (window_ != 0 && window == window_ && index == index_ && view.text != before_ &&
            !changedAt_) {
            changedAt_ = now;
            changed_.notify_one();
        }
    }
    void setFocus(rt::WindowId window, int index, bool selectAll) override {
        inner_.setFocus(window, index, selectAll);
    }
    void setWindowEnabled(rt::WindowId window, bool enabled) override {
        inner_.setWindowEnabled(window, enabled);
    }
    void setKeyBindings(rt::WindowId window, const std::vector<int>& keys) override {
        inner_.setKeyBindings(window, keys);
    }
    void activateWindow(rt::WindowId window) override { inner_.activateWindow(window); }
    void setTitle(rt::WindowId window, const std::string& title) override {
        inner_.setTitle(window, title);
    }
    void lowerWindow(rt::WindowId window) override { inner_.lowerWindow(window); }
    rt::PrintResult print(const rt::PrintDocument& document) override {
        return inner_.print(document);
    }
    void closeWindow(rt::WindowId window) override { inner_.closeWindow(window); }
    void closingDown() override { inner_.closingDown(); }
    void notice(std::string_view text) override { inner_.notice(text); }
    void fatalError(std::string_view text) override {
        inner_.fatalError(text);
        fail("the program failed: " + std::string(text));
    }
    void programEnded(int exitCode) override { inner_.programEnded(exitCode); }

  private:
    headless::HeadlessWindowingSystem inner_;
    std::mutex mutex_;
    std::condition_variable changed_;
    rt::WindowId window_ = 0;
    int index_ = -1;
    std::string before_;
    std::optional<Clock::time_point> changedAt_;
};

// Passes the learner's input on to the runtime and notes when the last one was handed over.
class StampedInput final : public rt::InputSink {
  public:
    explicit StampedInput(rt::InputSink& runtime) : runtime_(runtime) {}
    void input(rt::WindowId window, rt::Input in) override {
        sentAt_ = Clock::now();
        runtime_.input(window, std::move(in));
    }
    Clock::time_point sentAt() const { return sentAt_; }

  private:
    rt::InputSink& runtime_;
    Clock::time_point sentAt_{};
};

// One run of the program with `tools` tool windows open, the last an encoding window with
// the focus in its answer entry, or a calculator.
class Session {
  public:
    explicit Session(int tools, const char* last = "Codieren") {
        program_.start();
        settle();
        static constexpr const char* kTools[] = {"Decodieren", "Taschenrechner", "Codieren"};
        for (int i = 1; i < tools; ++i)
            open(kTools[i % 3]);
        encoder_ = open(last);
        const headless::Screen shown = screen();
        const headless::MirroredWindow* w = shown.find(encoder_);
        if (std::strcmp(last, "Taschenrechner") == 0) {
            verdict_ = headless::indexOfField(*w->layout, calculator::trwindow::field::Anzeige);
            if (verdict_ < 0) fail("the calculator window is not as expected");
            return;
        }
        verdict_ = headless::indexOfField(*w->layout, kVerdictField);
        const int answer = headless::indexOfField(*w->layout, kAnswerField);
        if (verdict_ < 0 || w->focus != answer) fail("the encoding window is not as expected");
    }
    ~Session() { program_.runtime().abandon(); }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Makes the answer one that the check must call wrong, or a blank one, so that each
    // check changes the verdict shown. Not timed.
    void prepareAnswer(bool wrong) {
        if (wrong) {
            learner_.type(encoder_, "G");  // a digit in no base up to 16
        } else {
            learner_.key(encoder_, rt::key::Backspace, {});  // the whole answer is selected
        }
        settle();
    }

    // Presses Enter ("Eingabe prüfen") and returns the microseconds until the verdict
    // changes on the screen.
    double check() {
        const auto w = ws_.headless().window(encoder_);
        if (!w) fail("the encoding window has gone");
        ws_.watch(encoder_, verdict_, w->controls[static_cast<std::size_t>(verdict_)].text);
        learner_.key(encoder_, rt::key::Enter, {});
        const auto seen = ws_.waitForChange();
        if (!seen) fail("the verdict did not change after Enter");
        const double us =
            std::chrono::duration<double, std::micro>(*seen - input_.sentAt()).count();
        settle();
        return us;
    }

    // The calculator: a keypad 1, timed until the display shows it; every 15 digits a C
    // (Esc), untimed, so that the display never fills.
    double keypadDigit() {
        if (digits_ == 15) {
            learner_.key(encoder_, rt::key::Esc, {});
            settle();
            digits_ = 0;
        }
        const auto w = ws_.headless().window(encoder_);
        if (!w) fail("the calculator window has gone");
        ws_.watch(encoder_, verdict_, w->controls[static_cast<std::size_t>(verdict_)].text);
        learner_.key(encoder_, rt::key::Numpad0 + 1, "1");
        const auto seen = ws_.waitForChange();
        if (!seen) fail("the display did not change after a keypad 1");
        ++digits_;
        const double us =
            std::chrono::duration<double, std::micro>(*seen - input_.sentAt()).count();
        settle();
        return us;
    }

    // Closes the frame by its close box and waits for the program's end.
    int closeFrame() {
        learner_.close(frameId());
        return program_.wait();
    }

    void settle() {
        if (!program_.runtime().waitIdle(kWatchdog)) fail("the program did not settle");
    }

  private:
    headless::Screen screen() { return ws_.headless().screen(); }

    rt::WindowId frameId() {
        for (const auto& w : screen().windows) {
            if (w.layout->kind == rt::WindowKind::Frame) return w.id;
        }
        fail("no frame is open");
    }

    rt::WindowId open(const char* tool) {
        const std::string error = learner_.menu(tool);
        if (!error.empty()) fail(error);
        settle();
        return screen().active;
    }

    WatchedScreen ws_;
    shell::Program program_{ws_, shell::ProgramOptions{1u, true}};
    StampedInput input_{program_.input()};
    headless::Learner learner_{ws_.headless(), input_};
    rt::WindowId encoder_ = 0;  // the last window opened, the one measured
    int verdict_ = -1;          // the control whose change ends a sample
    int digits_ = 0;
};

void EventLatency(benchmark::State& state) {
    Session session(static_cast<int>(state.range(0)));
    auto& out = samples()["event_latency_" + std::to_string(state.range(0))];
    bool wrong = true;
    for (auto _ : state) {
        session.prepareAnswer(wrong);
        const double us = session.check();
        state.SetIterationTime(us / 1e6);
        out.push_back(us);
        wrong = !wrong;
    }
}
BENCHMARK(EventLatency)
    ->Arg(1)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// A keypad digit into the calculator, for counting the instructions one digit costs
// (bench/README.md: under callgrind); not one of the figures.
void KeypadDigit(benchmark::State& state) {
    Session session(1, "Taschenrechner");
    for (auto _ : state) {
        const double us = session.keypadDigit();
        state.SetIterationTime(us / 1e6);
    }
}
BENCHMARK(KeypadDigit)->UseManualTime()->Iterations(300)->Unit(benchmark::kMicrosecond);

// From the close box of the frame until the process has ended, in a child process of its
// own so that the end is the real one: every thread joined, the process gone. The child
// also says when the run had ended with every thread joined, to tell the two apart.
struct ClosedownTimes {
    double joinedMs = 0;  // until the run had ended and every thread was joined
    double endedMs = 0;   // until the process had ended
};

ClosedownTimes closedownOnce(int tools) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) fail("no pipe");
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid < 0) fail("cannot fork");
    if (pid == 0) {
        close(pipeFds[0]);
        int code = 1;
        {
            Session session(tools);
            Clock::rep stamps[2] = {Clock::now().time_since_epoch().count(), 0};
            code = session.closeFrame();
            stamps[1] = Clock::now().time_since_epoch().count();
            if (write(pipeFds[1], stamps, sizeof stamps) != sizeof stamps) std::_Exit(3);
        }
        std::exit(code);
    }
    close(pipeFds[1]);
    Clock::rep stamps[2] = {0, 0};
    const bool got = read(pipeFds[0], stamps, sizeof stamps) == sizeof stamps;
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    const auto ended = Clock::now();
    if (!got || !WIFEXITED(status) || WEXITSTATUS(status) != 0) fail("the closing program failed");
    const Clock::time_point closed{Clock::duration(stamps[0])};
    const Clock::time_point joined{Clock::duration(stamps[1])};
    using Ms = std::chrono::duration<double, std::milli>;
    return {Ms(joined - closed).count(), Ms(ended - closed).count()};
}

void Closedown(benchmark::State& state) {
    const std::string n = std::to_string(state.range(0));
    auto& ended = samples()["closedown_" + n];
    auto& joined = samples()["closedown_joined_" + n];
    for (auto _ : state) {
        const ClosedownTimes t = closedownOnce(static_cast<int>(state.range(0)));
        state.SetIterationTime(t.endedMs / 1e3);
        ended.push_back(t.endedMs);
        joined.push_back(t.joinedMs);
    }
}
BENCHMARK(Closedown)->Arg(100)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The floor under every input's latency: one thread waking another through a condition
// variable, from the notify until the woken thread runs.
void ThreadWake(benchmark::State& state) {
    std::mutex mutex;
    std::condition_variable cv;
    bool go = false, done = false, quit = false;
    Clock::time_point woke;
    std::thread waiter([&] {
        std::unique_lock lock(mutex);
        for (;;) {
            cv.wait(lock, [&] { return go || quit; });
            if (quit) return;
            woke = Clock::now();
            go = false;
            done = true;
            cv.notify_all();
        }
    });
    auto& out = samples()["thread_wake"];
    for (auto _ : state) {
        std::unique_lock lock(mutex);
        const auto sent = Clock::now();
        go = true;
        cv.notify_all();
        cv.wait(lock, [&] { return done; });
        done = false;
        const double us = std::chrono::duration<double, std::micro>(woke - sent).count();
        state.SetIterationTime(us / 1e6);
        out.push_back(us);
        lock.unlock();
        std::this_thread::sleep_for(20us);  // let the waiter go back to sleep, as a window does
    }
    {
        std::lock_guard lock(mutex);
        quit = true;
    }
    cv.notify_all();
    waiter.join();
}
BENCHMARK(ThreadWake)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);

// Reports nothing: with --figures only the figures are printed.
class SilentReporter final : public benchmark::BenchmarkReporter {
  public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override {}
};

void printFigures() {
    auto& s = samples();
    const double one = median(s["event_latency_1"]);
    const double hundred = median(s["event_latency_100"]);
    std::printf("headless_event_latency_us %.1f us\n", one);
    std::printf("event_scale_100 %.2f ratio\n", one > 0 ? hundred / one : 0.0);
    std::printf("headless_closedown_ms_100 %.1f ms\n", median(s["closedown_100"]));
    // The input over what the operating system alone takes to wake a waiting thread, both
    // measured in this run, so that the machine's load cancels out.
    const double wake = median(s["thread_wake"]);
    std::printf("event_latency_ratio %.2f ratio\n", wake > 0 ? one / wake : 0.0);
    // What the figures are made of, for the reader rather than the table.
    std::fprintf(stderr,
                 "bench: input latency, median: %.1f us with one window, %.1f us with 100; "
                 "a bare thread wake-up %.1f us\n",
                 one, hundred, wake);
    std::fprintf(stderr,
                 "bench: close-down with 100 tools: %.1f ms until every thread was joined\n",
                 median(s["closedown_joined_100"]));
}

}  // namespace
}  // namespace tornavik::bench

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    const auto figuresFlag = std::find_if(
        args.begin(), args.end(), [](const char* a) { return std::strcmp(a, "--figures") == 0; });
    const bool figures = figuresFlag != args.end();
    static char repetitions[] = "--benchmark_repetitions=7";
    static char interleaved[] = "--benchmark_enable_random_interleaving=true";
    static char onlyFigures[] = "--benchmark_filter=^(EventLatency|Closedown|ThreadWake)";
    if (figures) {
        args.erase(figuresFlag);
        // Given first, so that options on the command line still win.
        args.insert(args.begin() + 1, {repetitions, interleaved, onlyFigures});
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 2;
    if (figures) {
        tornavik::bench::SilentReporter silent;
        benchmark::RunSpecifiedBenchmarks(&silent);
        tornavik::bench::printFigures();
    } else {
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}
