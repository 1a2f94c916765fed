// One decoding window as a learner works with it, computed from the exercise routines
// alone, as EncodeSession does for the encoding window: the same actions, each changing
// the exercise as the window's handlers do and adding the learner's inputs to a script.
#pragma once

#include <cstdint>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decode/exercise.h"
#include "testing/sessions/script.h"

namespace tornavik::sessions {

class DecodeSession final : private rt::RoutineContext {
  public:
    using Routine = decode::Routine;
    // Called after every routine the session runs, with the exercise before and after it.
    using RoutineHook = decode::RoutineHook;

    // Chooses "&Decodieren" in a program started with `seed`: the window opens in random
    // mode, range 1, base 2, with a task drawn.
    explicit DecodeSession(unsigned seed, std::ostream* echo = nullptr, RoutineHook hook = {});

    void chooseRange(int choice);              // a click on radio 1..3 of the range box
    void toggleMode();                         // a click on "Zufallszahl"
    void enterBase(std::string_view typed);    // typed into the base entry, then Tab
    void enterNumber(std::string_view typed);  // typed mode: typed number, then Tab
    void answer(std::string_view typed);       // typed into the answer entry, then Enter
    // The task's decimal value as the answer.
    void answerRight();

    void setBase(std::int32_t base);
    void enterNumberBytes(std::string_view cp1252);
    void answerBytes(std::string_view cp1252);

    const decode::Exercise& exercise() const { return s_; }
    bool randomMode() const { return s_.Zufall == 1; }
    int draws() const { return draws_; }
    bool reachable() const { return reachable_; }
    const Script& script() const { return script_; }
    std::vector<std::string> expectations() const;

    static constexpr int kWindow = 3;

  private:
    void redisplay(int field) override;
    void focus(int field) override { (void)field; }
    int random(int low, int high) override;

    void rangeChosen();
    void modeToggled();
    void baseEntered();
    void numberEntered();
    void checkPressed();
    void unreachable(const std::string& what);

    decode::Exercise s_;
    int choice_ = 1;
    std::string base_, task_, number_, answer_;  // what the entries show
    std::mt19937 rng_;
    int draws_ = 0;
    bool reachable_ = true;
    Script script_;
    RoutineHook hook_;
};

}  // namespace tornavik::sessions
