// The worked solution of an encoding task, as a teacher writes it on the board: the task
// number divided by the base again and again (Divisionsrestverfahren), one row of a
// table per division with its remainder, the remainders read from the bottom up as the
// result, and the check that multiplies each digit by its place value. F1 in the
// encoding window shows it.
//
// A task up to 65 535 gives at most sixteen rows (base 2) and three lines of check.
// Nothing here touches a window.
#pragma once

#include <cstdint>

#include "encode/exercise.h"
#include "loesungsweg/working.h"

namespace tornavik::encode {

// The working of `number` (1..65 535) in `base` (2..16): a heading, one division per
// table row, numbers right-aligned in their columns ("13 : 2 = 6 Rest 1"; in bases above
// 10 with the digit: "Rest 12 (Ziffer C)"), the result ("13 = 1101 (Basis 2)") and the
// check ("Probe: 1 · 8 + 1 · 4 + 0 · 2 + 1 · 1 = 13").
working::Working divisionWorking(std::int32_t number, std::int32_t base);

// The working the window shows for F1: of the pending task, in the base it was set in,
// which marks its working as shown (a right answer to it then counts nowhere) and says
// so, after what the last wrong answer to it shows (answerLines()); without a pending task, an example in the current base, introduced as one.
working::Working showWorking(Exercise& s);

}  // namespace tornavik::encode
