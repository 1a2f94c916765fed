// The tasks a lesson code gives: the numbers of a range in an order that the code, the
// base and the range alone decide. Every PC with the same three gets the same sequence,
// on Linux and on Windows, because it is computed here with whole-number arithmetic of
// fixed width and no generator of a library. Within each run through the range every
// number comes once before any comes again, so a short range repeats no task early and a
// worksheet of the range's first tasks has no task twice.
//
// Pure functions; any thread.
#pragma once

#include <cstdint>

namespace tornavik::lesson {

// Task `index` (0 for the first) of the sequence for `code` (0..999 999), `base` and the
// range `low`..`high` (1 <= low <= high <= 65 535): a number of that range.
std::int32_t lessonTask(std::int32_t code, std::int32_t base, std::int32_t low, std::int32_t high,
                        std::uint32_t index);

}  // namespace tornavik::lesson
