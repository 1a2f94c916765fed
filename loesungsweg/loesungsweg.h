// The window "Lösungsweg": the worked solution of a trainer's task, as lines of text, with
// an "Ok" button that closes it. Both trainers open it on F1, on their own thread and
// inside their event handling; while it is open the trainer and the frame take no input.
#pragma once

#include <cstddef>
#include <string_view>

#include "loesungsweg/working.h"

namespace tornavik::working {

// What the window has room for: lines, and Windows-1252 characters in each. A table row
// takes less height than a sentence, so the longest working (sixteen divisions, the
// result and three lines of check) is no higher than eighteen sentences; what a wrong
// answer shows takes up to three lines more.
inline constexpr std::size_t kMaxLines = 25;
inline constexpr std::size_t kLineWidth = 80;

// The tooltip of both trainers' answer entry and verdict, so that F1 is found without a
// manual (UTF-8, as layouts hold their texts).
inline constexpr std::string_view kTooltip = "F1 zeigt den Lösungsweg";

// Shows `lines` (beyond the window's room cut off) beside the calling thread's window, in a
// window as high as they need, and returns when the learner has closed it.
void OEFFNELOESUNGSWEG(const Working& lines);

}  // namespace tornavik::working
