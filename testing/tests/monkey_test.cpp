// The monkey's checks, each shown a program that breaks it, and its report of a failure:
// the script it prints must bring a fresh program to the same failure.
#include "testing/monkey/monkey.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "numberbase/zahlenbasis.h"
#include "runtime/events.h"
#include "scenario/headless_driver.h"
#include "scenario/runner.h"
#include "scenario/soundness.h"

namespace tornavik::monkey {
namespace {

using scenario::checkProgram;
using scenario::checkShownIsModel;
using scenario::ShownControl;
using scenario::ShownWindow;

// Shows the windows a case gives, and counts the threads and gives the runtime of a real
// program beside it; nothing else is asked of it.
class Showing final : public scenario::Driver {
  public:
    Showing(std::vector<ShownWindow> windows, std::optional<int> exit, scenario::Driver& real)
        : windows_(std::move(windows)), exit_(exit), real_(real) {}
    void start(unsigned) override {}
    bool settle() override { return true; }
    std::optional<int> exitCode() override { return exit_; }
    std::size_t threadCount() override { return real_.threadCount(); }
    std::vector<ShownWindow> windows() override { return windows_; }
    std::string menu(const std::string&) override { return {}; }
    std::string click(int) override { return {}; }
    std::string type(const std::string&) override { return {}; }
    std::string paste(const std::string&) override { return {}; }
    std::string key(int, const std::string&) override { return {}; }
    std::string mouse(int) override { return {}; }
    std::string close() override { return {}; }
    std::string activate(int) override { return {}; }
    std::string wait(long long) override { return {}; }
    rt::Runtime* runtime() override { return real_.runtime(); }

  private:
    std::vector<ShownWindow> windows_;
    std::optional<int> exit_;
    scenario::Driver& real_;
};

ShownWindow window(int number, const std::string& title, rt::WindowKind kind,
                   std::vector<std::pair<int, std::string>> fields = {}) {
    ShownWindow w;
    w.number = number;
    w.title = title;
    w.kind = kind;
    for (auto& [f, text] : fields)
        w.controls.push_back(ShownControl{f, rt::ControlKind::Text, text});
    return w;
}

const ShownWindow kFrame = window(1, "Codieren", rt::WindowKind::Frame);

ShownWindow encoding(const std::string& total, const std::string& r1, const std::string& r2,
                     const std::string& r3) {
    return window(3, "Codieren", rt::WindowKind::MdiChild,
                  {{18, total}, {21, r1}, {23, r2}, {25, r3}});
}
ShownWindow decoding(const std::string& total, const std::string& r1) {
    return window(4, "Decodieren", rt::WindowKind::MdiChild,
                  {{17, total}, {20, r1}, {22, "0"}, {24, "0"}});
}
ShownWindow calculator(const std::string& display, const std::string& message) {
    return window(5, "Der Mevo - Rechner", rt::WindowKind::MdiChild, {{6, display}, {4, message}});
}
const ShownWindow kHelp = window(6, "Erläuterungen zum Taschenrechner", rt::WindowKind::Plain);
const ShownWindow kWorking = window(7, "Lösungsweg", rt::WindowKind::Plain);

class MonkeyChecks : public ::testing::Test {
  protected:
    // A real program beside the shown one, so that there is a thread table to count and a
    // model to compare with: it shows the frame and the splash, two threads.
    void SetUp() override {
        real_ = scenario::makeHeadlessDriver(output_);
        real_->start(1);
        ASSERT_TRUE(real_->settle());
        ASSERT_EQ(checkProgram(*real_, output_.str()), "");
    }
    void TearDown() override { Zahlenbasis = 2; }

    void menuAndSettle(const std::string& item) {
        ASSERT_EQ(real_->menu(item), "");
        ASSERT_TRUE(real_->settle());
    }

    std::string check(std::vector<ShownWindow> windows, std::optional<int> exit = {},
                      const std::string& output = "") {
        Showing shown(std::move(windows), exit, *real_);
        return checkProgram(shown, output);
    }

    std::ostringstream output_;
    std::unique_ptr<scenario::Driver> real_;
};

TEST_F(MonkeyChecks, EachCheckFindsWhatBreaksIt) {
    const ShownWindow splash = window(2, "", rt::WindowKind::Plain);
    struct Case {
        const char* what;
        std::vector<ShownWindow> windows;
        const char* failure;  // a part of the failure, or "" for none
    };
    const Case cases[] = {
        {"counters that add up", {kFrame, encoding("3", "1", "1", "1")}, ""},
        {"Insgesamt beside its counters", {kFrame, encoding("3", "1", "1", "0")}, "Insgesamt 3"},
        {"in a decoding window too", {kFrame, decoding("2", "1")}, "Insgesamt 2"},
        {"counters too wide to read", {kFrame, encoding("###", "1", "1", "0")}, ""},
        {"a full display", {kFrame, calculator("1234567890123456", "")}, ""},
        {"a display of 17", {kFrame, calculator("12345678901234567", "")}, "17 characters"},
        {"an error message", {kFrame, calculator("ERROR", "Bereichsüberschreitung !")}, ""},
        {"some other message", {kFrame, calculator("0", "Hallo")}, "the message \"Hallo\""},
        {"the help window shares a thread", {kFrame, calculator("0", ""), kHelp}, ""},
        {"the working shares a thread", {kFrame, encoding("0", "0", "0", "0"), kWorking}, ""},
        {"a window without its thread", {kFrame, splash, calculator("0", "")}, "2 program threads"},
    };
    for (const auto& c : cases) {
        const std::string failure = check(c.windows);
        if (std::string(c.failure).empty()) {
            EXPECT_EQ(failure, "") << c.what;
        } else {
            EXPECT_NE(failure.find(c.failure), std::string::npos) << c.what << ": " << failure;
        }
    }
}

TEST_F(MonkeyChecks, TheEndAndTheSharedBase) {
    EXPECT_EQ(check({}, 0), "");
    EXPECT_NE(check({}, 2).find("exit code 2"), std::string::npos);
    EXPECT_NE(check({kFrame}, {}, "fatal \"Too few variables\"\n").find("fatal"),
              std::string::npos);
    Zahlenbasis = 17;
    EXPECT_NE(check({kFrame}).find("Zahlenbasis is 17"), std::string::npos);
}

// The screen against the runtime's model: the real program's own windows agree; each
// difference a windowing system could make is named.
TEST_F(MonkeyChecks, TheScreenMustShowTheModel) {
    menuAndSettle("&Codieren");
    const std::vector<ShownWindow> real = real_->windows();
    ASSERT_EQ(real.size(), 2u);  // the frame and the encoding window; the splash has gone
    const auto shows = [&](const std::function<void(std::vector<ShownWindow>&)>& change) {
        std::vector<ShownWindow> windows = real;
        change(windows);
        Showing shown(std::move(windows), {}, *real_);
        return checkShownIsModel(shown);
    };
    EXPECT_EQ(shows([](auto&) {}), "");
    struct Case {
        const char* what;
        std::function<void(std::vector<ShownWindow>&)> change;
        const char* failure;
    };
    const Case cases[] = {
        {"a window lost", [](auto& w) { w.pop_back(); }, "shows 1 windows"},
        {"a title", [](auto& w) { w[1].title = "Codieren!"; }, "has the title"},
        {"a disabled window", [](auto& w) { w[1].disabled = true; }, "is disabled on the screen"},
        {"the focus", [](auto& w) { w[1].focus = 0; }, "has the focus on field 0"},
        {"a text", [](auto& w) { w[1].controls.back().text += "1"; }, "the runtime holds"},
        {"a hidden control", [](auto& w) { w[1].controls.front().hidden ^= true; },
         "on the screen"},
        {"a control missing", [](auto& w) { w[1].controls.pop_back(); }, "is not on the screen"},
        {"the active window",
         [](auto& w) {
             w[1].active = false;
             w[0].active = true;
         },
         "window 1 is active on the screen, window 3 in the runtime"},
    };
    for (const auto& c : cases) {
        const std::string failure = shows(c.change);
        EXPECT_NE(failure.find(c.failure), std::string::npos) << c.what << ": " << failure;
    }
}

// A check that fails once a trainer has counted a right answer: the monkey must reach it,
// and its script must take a fresh program there again.
TEST(Monkey, AFailureComesWithTheScriptThatReproducesIt) {
    Options options;
    options.inputs = 3000;
    options.seed = 5;
    options.extraCheck = [](const std::vector<ShownWindow>& windows) -> std::string {
        for (const auto& w : windows) {
            for (const auto& c : w.controls) {
                const bool total = (w.title == "Codieren" && c.field == 18) ||
                                   (w.title == "Decodieren" && c.field == 17);
                if (w.kind == rt::WindowKind::MdiChild && total && c.text != "0") {
                    return "window " + std::to_string(w.number) + " counted a right answer";
                }
            }
        }
        return {};
    };
    const Result result = run(options);
    ASSERT_NE(result.failure.find("counted a right answer"), std::string::npos) << result.failure;
    EXPECT_TRUE(result.reproduced) << result.replayFailure << "\n" << result.script;
    EXPECT_EQ(result.script.rfind("# " + result.failure + "\nseed ", 0), 0u) << result.script;
    EXPECT_EQ(result.script.substr(result.script.size() - 5), "dump\n");

    // Without the extra check the script is an ordinary one that passes.
    std::ostringstream out;
    EXPECT_EQ(scenario::runScript(
                  "monkey", result.script, [&] { return scenario::makeHeadlessDriver(out); }, out),
              0)
        << out.str();

    std::ostringstream report;
    printFailure(result, report);
    EXPECT_NE(report.str().find("meets the same failure"), std::string::npos) << report.str();
}

// The monkey shows the working of trainers' tasks and then answers them right; each such
// answer is checked to count nowhere.
TEST(Monkey, AnswersAfterTheWorkingCountNowhere) {
    Options options;
    options.inputs = 3000;
    options.seed = 3;
    const Result result = run(options);
    EXPECT_EQ(result.failure, "") << result.script;
    EXPECT_GT(result.answersAfterWorking, 5);
}

// The monkey answers tasks it knows the answer to, and each must be judged "Richtig" and
// counted once: the counters reach counts that show it; a wrong answer it gives first must
// be judged "Falsch" and count nowhere.
TEST(Monkey, AnswersItKnowsAreJudgedRightAndCounted) {
    Options options;
    options.inputs = 3000;
    options.seed = 1;
    const Result result = run(options);
    EXPECT_EQ(result.failure, "") << result.script;
    EXPECT_GT(result.knownRightAnswers, 30);
    EXPECT_GE(result.mostCounted, 3);
    // And now and then a wrong one first, judged "Falsch" and counted nowhere.
    EXPECT_GT(result.knownWrongAnswers, 5);
}

// A program that judges a right answer wrong: here a stray digit reaches the entry before
// every Enter, as an entry would keep its old text where the program meant it selected.
// The monkey's own check of the verdict finds it, and acting the same inputs out again on
// a fresh program, with the same checks, meets it again.
class StrayDigitBeforeEnter final : public scenario::Driver {
  public:
    explicit StrayDigitBeforeEnter(std::ostream& out) : inner_(scenario::makeHeadlessDriver(out)) {}
    void start(unsigned seed) override { inner_->start(seed); }
    bool settle() override { return inner_->settle(); }
    std::optional<int> exitCode() override { return inner_->exitCode(); }
    std::size_t threadCount() override { return inner_->threadCount(); }
    std::vector<ShownWindow> windows() override { return inner_->windows(); }
    std::string menu(const std::string& text) override { return inner_->menu(text); }
    std::string click(int field) override { return inner_->click(field); }
    std::string type(const std::string& utf8) override { return inner_->type(utf8); }
    std::string paste(const std::string& utf8) override { return inner_->paste(utf8); }
    std::string key(int code, const std::string& text) override {
        if (code == rt::key::Enter) {
            (void)inner_->type("7");
            (void)inner_->settle();
        }
        return inner_->key(code, text);
    }
    std::string mouse(int code) override { return inner_->mouse(code); }
    std::string close() override { return inner_->close(); }
    std::string activate(int number) override { return inner_->activate(number); }
    std::string wait(long long hundredths) override { return inner_->wait(hundredths); }
    rt::Runtime* runtime() override { return inner_->runtime(); }

  private:
    std::unique_ptr<scenario::Driver> inner_;
};

TEST(Monkey, AWrongVerdictOnAKnownAnswerIsFoundAndMetAgainOnReplay) {
    Options options;
    options.inputs = 3000;
    options.seed = 1;
    options.shorten = true;
    const DriverFactory stray = [](std::ostream& out) {
        return std::make_unique<StrayDigitBeforeEnter>(out);
    };
    options.makeDriver = stray;
    const Result result = run(options);
    ASSERT_NE(result.failure.find("\"Richtig\", shown \"Falsch\""), std::string::npos)
        << result.failure;
    EXPECT_TRUE(result.reproduced) << result.replayFailure;
    EXPECT_EQ(result.replayFailure, result.failure);

    // The shortened script, replayed as `./dev scenario -` replays it, fails as the whole
    // one did, on the same program; the program that does not stray passes it, since the
    // premises the monkey read before answering hold there too.
    ASSERT_FALSE(result.shortScript.empty());
    EXPECT_LT(result.shortScript.size(), result.script.size());
    std::ostringstream out;
    std::ostringstream ignored;
    EXPECT_EQ(scenario::runScript("short", result.shortScript,
                                  [&] { return stray(ignored); }, out),
              1);
    EXPECT_NE(out.str().find("\"Richtig\", shown \"Falsch\""), std::string::npos) << out.str();
    std::ostringstream sound;
    EXPECT_EQ(scenario::runScript(
                  "short", result.shortScript, [&] { return scenario::makeHeadlessDriver(ignored); },
                  sound),
              0)
        << sound.str() << result.shortScript;
}

}  // namespace
}  // namespace tornavik::monkey
