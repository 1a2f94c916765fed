/*
 * Runs a scenario against the headless windowing system, with the program on its own threads and a
 * manual clock. Actions go through the learner object, which feeds the program's input sink,
 * mostly to whichever window the screen has active at that moment. What the script reads back
 * comes from the screen's own record of its windows, not from the runtime's model. start must come
 * first: settling, acting and asking for the exit code use the program or the learner without a
 * null check.
 */
#include "scenario/headless_driver.h"

#include <algorithm>
#include <chrono>
#include <ostream>

#include "platform/headless/headless.h"
#include "runtime/runtime.h"
#include "shell/program.h"

namespace tornavik::scenario {
namespace {

using namespace std::chrono_literals;

constexpr auto kWatchdog = 10s;

class HeadlessDriver final : public Driver {
public:
    explicit HeadlessDriver(std::ostream& out) : out_(out) {
        screen_.onFatal = [this](const std::string& text) { out_ << "fatal \"" << text << "\"\n"; };
    }
    ~HeadlessDriver() override {
        // A destructor's body runs before its members are destroyed, so the run is abandoned while
        // the screen, the program and the learner still exist.
        if (program_) program_->runtime().abandon();
    }

    void start(unsigned seed) override {
        program_ = std::make_unique<shell::Program>(screen_, shell::ProgramOptions{seed, true});
        // The learner is built on the program's input sink, so the program has to exist first.
        learner_ = std::make_unique<headless::Learner>(screen_, program_->input());
        program_->start();
    }

    bool settle() override { return program_->runtime().waitIdle(kWatchdog); }

    std::optional<int> exitCode() override { return program_->exitCode(); }
    std::size_t threadCount() override { return program_->runtime().threadCount(); }

    rt::Runtime* runtime() override { return program_ ? &program_->runtime() : nullptr; }

    std::vector<ShownWindow> windows() override {
        const headless::Screen s = screen_.screen();
        std::vector<ShownWindow> out;
        for (const auto& w : s.windows) {
            ShownWindow sw;
            sw.number = w.id;
            sw.title = w.title;
            sw.kind = w.layout->kind;
            sw.active = w.id == s.active;
            sw.disabled = !w.enabled;
            // A focus of -1 (none) leaves the field at 0; otherwise the control index is
            // translated into that control's field number.
            if (w.focus >= 0) sw.focus = w.layout->controls[static_cast<std::size_t>(w.focus)].field;
            for (std::size_t i = 0; i < w.controls.size(); ++i) {
                const auto& spec = w.layout->controls[i];
                if (spec.field <= 0) continue;
                const auto& v = w.controls[i];
                // The view says visible and enabled while the script's record says hidden and
                // disabled, hence the two negations.
                sw.controls.push_back({spec.field, spec.kind, v.text, !v.visible, !v.enabled, v.checked, v.choice});
            }
            std::sort(sw.controls.begin(), sw.controls.end(),
                      [](const ShownControl& a, const ShownControl& b) { return a.field < b.field; });
            out.push_back(std::move(sw));
        }
        return out;
    }

    std::string menu(const std::string& text) override { return learner_->menu(text); }
    std::string click(int field) override { return learner_->click(active(), field); }
    std::string type(const std::string& utf8) override { return learner_->type(active(), utf8); }
    std::string paste(const std::string& utf8) override { return learner_->paste(active(), utf8); }
    // The headless keyboard waits for the program as a real one's type-ahead does: a key
    // typed ahead goes where the keyboard is once the program has caught up.
    std::string key(int code, const std::string& text) override {
        program_->runtime().waitIdle(kWatchdog);
        return learner_->key(active(), code, text);
    }
    std::string mouse(int code) override { return learner_->mouse(active(), code); }
    std::string close() override { return learner_->close(active()); }
    std::string activate(int number) override { return learner_->activate(number); }

private:
    rt::WindowId active() const { return screen_.active(); }

    std::ostream& out_;
    // Members are destroyed in reverse order: the learner, then the program that was given this
    // screen, then the screen.
    headless::HeadlessWindowingSystem screen_;
    std::unique_ptr<shell::Program> program_;
    std::unique_ptr<headless::Learner> learner_;
};

}  // namespace

std::unique_ptr<Driver> makeHeadlessDriver(std::ostream& out) { return std::make_unique<HeadlessDriver>(out); }

}  // namespace tornavik::scenario
