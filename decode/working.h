// The worked solution of a decoding task, as a teacher writes it on the board: each digit
// times the power of the base at its place, highest place first, then the sum. F1 in the
// decoding window shows it.
//
// The lines are Windows-1252 text ("·" is 0xB7); a number of up to sixteen digits, as
// the typed-number entry admits, gives at most eighteen of them. Nothing here touches a
// window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "decode/exercise.h"

namespace tornavik::decode {

// The working of `value` in `base` (2..16): a heading with the digits spaced as the task
// display shows them, one line per digit ("1 · 2^3 = 1 · 8 = 8", a digit above 9 as its
// letter with the value beside it: "C · 16^1 = 12 · 16 = 192") and the sum.
std::vector<std::string> placeValueWorking(std::uint64_t value, std::int32_t base);

// The working the window shows for F1: of the task set, in the base it was set in, which
// marks its working as shown (a right answer to it then counts nowhere); without a task,
// 13 in the current base, introduced as an example.
std::vector<std::string> showWorking(Exercise& s);

}  // namespace tornavik::decode
