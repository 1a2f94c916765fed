// One calculator window as a learner works with it, computed from the engine alone: each
// button does to the engine what the window's handler does, and adds the click to a
// scenario script. A change of the base goes through an encoding window, as it must for
// a learner, and reaches the powers column when the calculator is active again.
#pragma once

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "calculator/engine.h"
#include "testing/sessions/script.h"

namespace tornavik::sessions {

class CalculatorSession {
  public:
    // Chooses "&Taschenrechner" in a program started with `seed`.
    explicit CalculatorSession(unsigned seed, std::ostream* echo = nullptr);

    // A click on button `field` of the calculator; the help button is not one of these.
    void press(int field);
    // Power button k (0..15) of the column.
    void pressPower(int k);
    // Types `typed` into the base entry of an encoding window (opened the first time),
    // leaves it, and activates the calculator again.
    void enterBase(std::string_view typed);

    const calculator::Engine& engine() const { return r_; }
    const std::array<rt::Text<6>, 16>& powers() const { return potenzen_; }
    bool powerButtonShown(int k) const;
    const Script& script() const { return script_; }
    // `expect` lines for what the window shows now; the powers column and its buttons only
    // with `powers`, since only a change of the base changes them.
    std::vector<std::string> expectations(bool powers = true) const;

    // The buttons press() takes, other than the power buttons.
    static const std::vector<int>& buttons();

    static constexpr int kWindow = 3;
    static constexpr int kTrainerWindow = 4;

  private:
    void powersChanged();

    calculator::Engine r_;
    std::array<rt::Text<6>, 16> potenzen_;
    std::array<bool, 16> buttonShown_{};
    bool labelShown_ = false;
    bool trainerOpen_ = false;
    std::string trainerBase_;  // what the encoding window's base entry shows
    Script script_;
};

}  // namespace tornavik::sessions
