// The worked solution of a decoding task, as a teacher writes it on the board: a place
// value table (Stellenwerttafel) with the place values, under them the digits, under
// them each digit times its place value, then the sum of those products written out and
// the result. F1 in the decoding window shows it.
//
// A task the answer entry can hold (up to 99 999) has at most sixteen digits, whose
// table the window takes in two blocks of columns. Nothing here touches a window.
#pragma once

#include <cstdint>

#include "decode/exercise.h"
#include "loesungsweg/working.h"

namespace tornavik::decode {

// The working of `value` in `base` (2..16): a heading, the place value table (rows
// "Stellenwert", "Ziffer", in bases above 10 "Ziffernwert", and "Produkt", numbers
// right-aligned in their columns; more columns than a row holds continue in a block
// below), the sum ("Summe: 8 + 4 + 0 + 1 = 13") and the result ("1101 (Basis 2) = 13").
working::Working placeValueWorking(std::uint64_t value, std::int32_t base);

// The working the window shows for F1: of the task set, in the base it was set in, which
// marks its working as shown (a right answer to it then counts nowhere) and says so,
// after what the last wrong answer to it shows (answerLines()); for a typed task too large for any answer, why it cannot be answered; without a
// task, an example in the current base, introduced as one.
working::Working showWorking(Exercise& s);

}  // namespace tornavik::decode
