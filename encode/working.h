// The worked solution of an encoding task, as a teacher writes it on the board: the task
// number divided by the base again and again, one line per division with its remainder,
// then the remainders read from the bottom up. F1 in the encoding window shows it.
//
// The lines are Windows-1252 text; a task up to 65 535 gives at most eighteen of them
// (sixteen divisions in base 2). Nothing here touches a window.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "encode/exercise.h"

namespace tornavik::encode {

// The working of `number` (1..65 535) in `base` (2..16): a heading, one division per
// line ("13 : 2 = 6  Rest 1", a remainder above 9 with its letter: "Rest 12 = C") and
// the remainders read upward.
std::vector<std::string> divisionWorking(std::int32_t number, std::int32_t base);

// The working the window shows for F1: of the pending task, in the base it was set in,
// which marks its working as shown (a right answer to it then counts nowhere); without a
// pending task, 13 in the current base, introduced as an example.
std::vector<std::string> showWorking(Exercise& s);

}  // namespace tornavik::encode
