// The learner sessions against the real program: random actions on each tool, computed
// from the tool's logic alone, written as a script that checks after every action that
// the window on the headless windowing system shows what the session computed. So a
// script that a fuzzer prints does to the program what the fuzzer did to the routines.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "numberbase/zahlenbasis.h"
#include "scenario/headless_driver.h"
#include "scenario/runner.h"
#include "testing/sessions/calculator_session.h"
#include "testing/sessions/decode_session.h"
#include "testing/sessions/encode_session.h"

namespace tornavik::sessions {
namespace {

// The script so far, with the session's expectations after each action.
class CheckedScript {
  public:
    // The session's new lines, if any, and what the window must show after them.
    template <typename Session, typename... Args>
    void take(const Session& s, Args... args) {
        const auto& lines = s.script().lines();
        if (taken_ == lines.size()) return;
        for (; taken_ < lines.size(); ++taken_)
            text_ += lines[taken_] + "\n";
        for (const auto& e : s.expectations(args...))
            text_ += e + "\n";
    }

    // Runs it on the headless program; the runner's output when an expect fails.
    std::string failures() const {
        std::ostringstream out;
        const int status = scenario::runScript(
            "session", text_, [&] { return scenario::makeHeadlessDriver(out); }, out);
        return status == 0 ? std::string() : out.str() + "\n--- script\n" + text_;
    }

  private:
    std::size_t taken_ = 0;
    std::string text_;
};

std::string pick(std::mt19937& rng, const std::vector<std::string>& pool) {
    return pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
}

int roll(std::mt19937& rng, int n) {
    return std::uniform_int_distribution<int>(0, n - 1)(rng);
}

const std::vector<std::string> kBases = {"16", "10", "2",  "8", "3",  "1",
                                         "0",  "17", "99", "",  "07", "x5"};
const std::vector<std::string> kEncodeNumbers = {"42", " 42", "4 2",   "0",  "65535", "65536",
                                                 "",   "abc", "00042", "15", "16",    "256",
                                                 "4a", "-5",  "99999", "1"};
const std::vector<std::string> kEncodeAnswers = {
    "1", "0101", "ff", "FF", "1 01", "", "ü", "12345678901234567", "0", "zz", "\"", "101"};
const std::vector<std::string> kDecodeNumbers = {"FF",    "ff", "F G", "F-",  "",
                                                 "12 34", "1A", "102", "0",   "000",
                                                 "15",    "16", "255", "256", "FFFFFFFFFFFFFFFF",
                                                 "ä"};
const std::vector<std::string> kDecodeAnswers = {"255", "0255", "-255",  "2 55", "",
                                                 "1x5", "13",   "99999", "0"};

class Sessions : public ::testing::Test {
  protected:
    void TearDown() override { Zahlenbasis = 2; }
};

// Drives a trainer session with 24 random window actions, checking its script after each.
template <class Session>
std::string randomSession(Session& s, std::mt19937& rng, const std::vector<std::string>& numbers,
                          const std::vector<std::string>& answers) {
    CheckedScript script;
    script.take(s);
    for (int step = 0; step < 24; ++step) {
        switch (roll(rng, 7)) {
            case 0: s.chooseRange(1 + roll(rng, 3)); break;
            case 1: s.toggleMode(); break;
            case 2: s.enterBase(pick(rng, kBases)); break;
            case 3: s.enterNumber(pick(rng, numbers)); break;
            case 4: s.answer(pick(rng, answers)); break;
            default: s.answerRight(); break;
        }
        script.take(s);
    }
    return script.failures();
}

TEST_F(Sessions, EncodeWindowDoesWhatTheRoutinesDo) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed * 7919);
        EncodeSession s(seed);
        const std::string failures = randomSession(s, rng, kEncodeNumbers, kEncodeAnswers);
        ASSERT_TRUE(s.reachable());
        EXPECT_TRUE(failures.empty()) << "seed " << seed << ": " << failures;
    }
}

TEST_F(Sessions, DecodeWindowDoesWhatTheRoutinesDo) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed * 104729);
        DecodeSession s(seed);
        const std::string failures = randomSession(s, rng, kDecodeNumbers, kDecodeAnswers);
        EXPECT_TRUE(failures.empty()) << "seed " << seed << ": " << failures;
    }
}

TEST_F(Sessions, CalculatorWindowDoesWhatTheEngineDoes) {
    const auto& buttons = CalculatorSession::buttons();
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 rng(seed * 15485863);
        CalculatorSession s(seed);
        CheckedScript script;
        script.take(s);
        for (int step = 0; step < 40; ++step) {
            const int r = roll(rng, 20);
            if (r == 0) {
                s.enterBase(pick(rng, kBases));
            } else if (r < 4) {
                s.pressPower(roll(rng, 16));
            } else {
                s.press(
                    buttons[static_cast<std::size_t>(roll(rng, static_cast<int>(buttons.size())))]);
            }
            script.take(s, r == 0);
        }
        const std::string failures = script.failures();
        EXPECT_TRUE(failures.empty()) << "seed " << seed << ": " << failures;
    }
}

// Quotes and backslashes are typed as they are; the script escapes them for the runner.
TEST_F(Sessions, TextsAreQuotedForTheRunner) {
    EXPECT_EQ(quoted("a\"b\\c"), "\"a\\\"b\\\\c\"");
    EncodeSession s(3);
    s.answer("\"\\ ");
    const std::string script = s.script().text();
    EXPECT_NE(script.find("type \"\\\"\\\\ \"\n"), std::string::npos) << script;
    std::ostringstream out;
    EXPECT_EQ(scenario::runScript(
                  "quoted", script, [&] { return scenario::makeHeadlessDriver(out); }, out),
              0)
        << out.str();
}

}  // namespace
}  // namespace tornavik::sessions
