// The lesson code: the teacher's number of up to six digits that every PC of a class is
// given, shared by every window as Zahlenbasis is. While it is set, both trainers draw
// their tasks from the sequence that the code, the base and the range give
// (task_sequence.h), so every PC shows the same tasks in the same order. It lives as long
// as the program runs and is nowhere stored.
//
// Read and written only by program code, under the program lock, so it needs no lock of
// its own.
#pragma once

#include <cstdint>

namespace tornavik {

extern std::int32_t Unterrichtscode;  // NOLINT: shared by the windows, as Zahlenbasis

// No code set: the trainers draw at random, as they always did.
inline constexpr std::int32_t kKeinCode = -1;
inline constexpr std::int32_t kHighestCode = 999999;  // six digits
constexpr bool codeSet(std::int32_t code) {
    return code >= 0 && code <= kHighestCode;
}

}  // namespace tornavik
