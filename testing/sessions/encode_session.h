// One encoding window as a learner works with it, computed from the exercise routines
// alone: each action changes the exercise exactly as the window's handlers do, and adds
// the learner's inputs for the same action to a scenario script, so that whatever the
// routines do here the script makes the real window do.
//
// The actions leave no entry half-edited, so each starts from a known focus. The
// `...Bytes` and `setBase` actions put values into the variables that no learner could
// type; after one of them the script no longer reproduces the session (reachable()).
// Zahlenbasis is the program's shared one: one session at a time.
#pragma once

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "encode/exercise.h"
#include "testing/sessions/script.h"

namespace tornavik::sessions {

class EncodeSession final : private rt::RoutineContext {
  public:
    using Routine = encode::Routine;
    // Called after every routine the session runs, with the exercise before and after it.
    using RoutineHook = encode::RoutineHook;

    // Chooses "&Codieren" in a program started with `seed`: the window opens in random
    // mode, range 1, base 2, with a task drawn.
    explicit EncodeSession(unsigned seed, std::ostream* echo = nullptr, RoutineHook hook = {});

    void chooseRange(int choice);              // a click on radio 1..3 of the range box
    void toggleMode();                         // a click on "Zufallszahl"
    void enterBase(std::string_view typed);    // typed into the base entry, then Tab
    void enterNumber(std::string_view typed);  // typed mode: typed number, then Tab
    void answer(std::string_view typed);       // typed into the answer entry, then Enter
    // The right answer to the pending task, with the digits it was set with.
    void answerRight();

    void setBase(std::int32_t base);
    void enterNumberBytes(std::string_view cp1252);
    void answerBytes(std::string_view cp1252);

    const encode::Exercise& exercise() const { return s_; }
    bool randomMode() const { return s_.Zufall == 1; }
    // How many task numbers have been drawn.
    int draws() const { return draws_; }
    bool reachable() const { return reachable_; }
    const Script& script() const { return script_; }
    // `expect` lines for what the window shows now.
    std::vector<std::string> expectations() const;

    static constexpr int kWindow = 3;  // after the frame and the splash

  private:
    void redisplay(int field) override;
    void focus(int field) override { (void)field; }
    int random(int low, int high) override;

    void rangeChosen();
    void modeChanged();
    void baseEntered();
    void numberEntered();
    void answerChecked();
    void unreachable(const std::string& what);

    encode::Exercise s_;
    int choice_ = 1;
    // What the entries show; they follow their variables only on redisplay.
    std::string base_, drawn_, number_, answer_;
    std::mt19937 rng_;
    int draws_ = 0;
    bool reachable_ = true;
    Script script_;
    RoutineHook hook_;
};

}  // namespace tornavik::sessions
