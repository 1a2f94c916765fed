// The scenario command language over arbitrary scripts.
//
// Every input is run as a script against a small fake program that records how the
// runner drives it; an input whose first line is "#!headless" runs, cut to its first 40
// lines, on the real program on the headless windowing system as well. Either way the
// runner must end with status 0, 1 or 2, as its output says, and the same script must
// give the same output twice; the real program must settle after every command and never
// end in a fatal error.
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/support.h"
#include "runtime/events.h"
#include "scenario/driver.h"
#include "scenario/headless_driver.h"
#include "scenario/runner.h"

namespace {

using namespace tornavik;
using scenario::ShownControl;
using scenario::ShownWindow;

constexpr int kTab = rt::key::Tab;
constexpr int kBackspace = rt::key::Backspace;

// What the runner did to the fake program, kept apart from the fake it owns.
struct Record {
    bool started = false;
    bool settled = false;
    int actions = 0;
};

// A frame and the windows its menu item "&Neu" opens, each with two entries, a button,
// a check box and an option of two radios; "&Ende" ends the program.
class FakeProgram final : public scenario::Driver {
  public:
    explicit FakeProgram(Record& record) : record_(record) {}

    void start(unsigned seed) override {
        (void)seed;
        if (record_.started) fuzz::fail("the runner started the program twice");
        record_.started = true;
        open("Rahmen", rt::WindowKind::Frame);
        open("Eins", rt::WindowKind::MdiChild);
    }
    bool settle() override {
        record_.settled = true;
        return true;
    }
    std::optional<int> exitCode() override { return ended_ ? std::optional<int>(0) : std::nullopt; }
    std::size_t threadCount() override { return 0; }  // a fake runs no program threads
    std::vector<ShownWindow> windows() override {
        std::vector<ShownWindow> out;
        for (const auto& w : windows_) {
            ShownWindow s = w;
            s.active = w.number == active_;
            out.push_back(std::move(s));
        }
        return out;
    }

    std::string menu(const std::string& text) override {
        act();
        if (ended_) return "no frame is open";
        if (text == "&Neu") {
            if (windows_.size() < 30) open("Neu", rt::WindowKind::MdiChild);
            return {};
        }
        if (text == "&Ende") {
            end();
            return {};
        }
        return "the frame has no menu item \"" + text + "\"";
    }
    std::string click(int field) override {
        act();
        ShownWindow* w = activeWindow();
        if (w == nullptr) return "no active window";
        if (w->kind == rt::WindowKind::Frame)
            return "the window has no field " + std::to_string(field);
        if (field < 1 || field > 7) return "the window has no field " + std::to_string(field);
        ShownControl& c = w->controls[static_cast<std::size_t>(field - 1)];
        if (c.kind == rt::ControlKind::Entry) w->focus = field;
        if (c.kind == rt::ControlKind::Check) c.checked = !c.checked;
        if (c.kind == rt::ControlKind::Radio) w->controls[4].choice = field - 5;
        return {};
    }
    std::string type(const std::string& utf8) override {
        act();
        typeText(utf8);
        return {};
    }
    std::string paste(const std::string& utf8) override {
        act();
        typeText(utf8);  // the fake's entries take a paste as typing
        return {};
    }
    std::string key(int code, const std::string& text) override {
        act();
        ShownWindow* w = activeWindow();
        if (w == nullptr) return "no active window";
        if (code == kTab && w->kind != rt::WindowKind::Frame) w->focus = w->focus == 1 ? 2 : 1;
        if (code == kBackspace && w->focus >= 1 && w->focus <= 2) {
            std::string& t = w->controls[static_cast<std::size_t>(w->focus - 1)].text;
            if (!t.empty()) t.pop_back();
        }
        typeText(text);
        return {};
    }
    std::string mouse(int code) override {
        act();
        (void)code;
        return activeWindow() != nullptr ? std::string() : "no active window";
    }
    std::string close() override {
        act();
        if (ended_) return "no active window";
        if (active_ == 1) {
            end();
            return {};
        }
        std::erase_if(windows_, [&](const ShownWindow& w) { return w.number == active_; });
        active_ = 1;
        return {};
    }
    std::string activate(int number) override {
        act();
        for (const auto& w : windows_) {
            if (w.number == number) {
                active_ = number;
                return {};
            }
        }
        return "window " + std::to_string(number) + " is not open";
    }
    std::string wait(long long hundredths) override {
        act();
        if (hundredths < 0) fuzz::fail("the runner waited a negative time");
        return {};
    }

  private:
    void act() {
        if (!record_.started) fuzz::fail("the runner acted on a program it had not started");
        if (!record_.settled)
            fuzz::fail("the runner acted without waiting for the program to settle");
        record_.settled = false;
        ++record_.actions;
    }
    void open(const std::string& title, rt::WindowKind kind) {
        ShownWindow w;
        w.number = next_++;
        w.title = title;
        w.kind = kind;
        if (kind != rt::WindowKind::Frame) {
            using K = rt::ControlKind;
            const K kinds[] = {K::Entry,  K::Entry, K::Button, K::Check,
                               K::Option, K::Radio, K::Radio};
            for (int f = 1; f <= 7; ++f)
                w.controls.push_back({f, kinds[f - 1], "", false, f == 2, false, 0});
            w.focus = 1;
        }
        windows_.push_back(std::move(w));
        active_ = windows_.back().number;
    }
    void end() {
        ended_ = true;
        windows_.clear();
        active_ = 0;
    }
    void typeText(const std::string& utf8) {
        if (ShownWindow* w = activeWindow(); w != nullptr && w->focus >= 1 && w->focus <= 2) {
            std::string& t = w->controls[static_cast<std::size_t>(w->focus - 1)].text;
            t = (t + utf8).substr(0, 64);
        }
    }
    ShownWindow* activeWindow() {
        for (auto& w : windows_) {
            if (w.number == active_) return &w;
        }
        return nullptr;
    }

    Record& record_;
    std::vector<ShownWindow> windows_;
    int next_ = 1;
    int active_ = 0;
    bool ended_ = false;
};

// The lines of the runner's output that start with `prefix` (dumps indent theirs).
int linesStarting(const std::string& output, std::string_view prefix) {
    int n = 0;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);)
        n += line.rfind(prefix, 0) == 0 ? 1 : 0;
    return n;
}

std::string lastLine(const std::string& output) {
    const auto end = output.find_last_not_of('\n');
    if (end == std::string::npos) return {};
    const auto begin = output.rfind('\n', end);
    return output.substr(begin == std::string::npos ? 0 : begin + 1,
                         end - (begin == std::string::npos ? 0 : begin + 1) + 1);
}

[[noreturn]] void failWith(const std::string& what, const std::string& script,
                           const std::string& output) {
    std::cerr << "\nPROPERTY FAILED: " << what << "\n# the script (./dev scenario -):\n"
              << script << "\n# what the runner printed:\n"
              << output << std::flush;
    std::abort();
}

void runOnFake(const std::string& script) {
    std::string outputs[2];
    int statuses[2] = {0, 0};
    for (int round = 0; round < 2; ++round) {
        Record record;
        std::ostringstream out;
        statuses[round] = scenario::runScript(
            "fuzz", script, [&] { return std::make_unique<FakeProgram>(record); }, out);
        outputs[round] = out.str();
        const int status = statuses[round];
        const std::string& o = outputs[round];
        if (status < 0 || status > 2)
            failWith("the runner's status is " + std::to_string(status), script, o);
        if (status == 2 && (record.started || linesStarting(o, "ERROR ") != 1)) {
            failWith("a malformed script ran, or was not named once", script, o);
        }
        if (status == 1 && (linesStarting(o, "FAIL ") != 1 || lastLine(o).rfind("FAIL ", 0) != 0)) {
            failWith("a failed script did not end with one FAIL line", script, o);
        }
        if (status == 0 && (linesStarting(o, "FAIL ") != 0 || linesStarting(o, "ERROR ") != 0)) {
            failWith("a script that passed printed a failure", script, o);
        }
    }
    if (outputs[0] != outputs[1] || statuses[0] != statuses[1]) {
        failWith("the same script gave two different runs", script,
                 outputs[0] + "---\n" + outputs[1]);
    }
}

void runHeadless(const std::string& input) {
    // A small budget of inputs keeps each run short.
    std::string script;
    std::istringstream in(input);
    std::string line;
    for (int lines = 0; lines < 40 && std::getline(in, line); ++lines)
        script += line + "\n";
    std::ostringstream out;
    const int status = scenario::runScript(
        "fuzz", script, [&] { return scenario::makeHeadlessDriver(out); }, out);
    const std::string o = out.str();
    if (status < 0 || status > 2)
        failWith("the runner's status is " + std::to_string(status), script, o);
    // The runner's own line, "FAIL fuzz:LINE the program did not settle (deadlock?)"; a
    // text of the script may say the same inside a line of its own.
    static const std::regex kNotSettled(
        R"(FAIL fuzz:[0-9]+ the program did not settle \(deadlock\?\))");
    if (std::regex_match(lastLine(o), kNotSettled))
        failWith("the program did not settle", script, o);
    if (linesStarting(o, "fatal \"") != 0)
        failWith("a learner's input ended in a fatal error", script, o);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    const std::string script(fuzz::asText(data, size));
    runOnFake(script);
    if (script.rfind("#!headless\n", 0) == 0) runHeadless(script);
    return 0;
}
