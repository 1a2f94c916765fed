// The inputs that only real widgets have, for the monkey on the Qt windowing system:
// clipboard pastes into every entry, mouse clicks at random points of every window
// (controls, background, an MDI child's title bar) and the keypad without Num Lock.
#pragma once

#include <random>
#include <string>
#include <vector>

#include "testing/monkey/monkey.h"

namespace tornavik::monkey {

// `driver` drives a real screen (its clickArea knows the windows).
std::vector<Input> qtInputs(scenario::Driver& driver,
                            const std::vector<scenario::ShownWindow>& windows, std::mt19937& rng);

// What the monkey pastes: a short text, a long one (10 000 characters) or a mixed one
// (digits, letters, umlauts, characters outside Windows-1252, emoji). For tests.
std::string pasteText(std::mt19937& rng);

}  // namespace tornavik::monkey
