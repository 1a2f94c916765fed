// The number base shared by every window: the trainers write and read numbers in it,
// the calculator shows its powers. Kept between 2 and 16 by the trainers. It needs no
// lock of its own: program code runs on one thread at a time, under the program lock.
#pragma once

#include <cstdint>

namespace tornavik {

inline std::int32_t Zahlenbasis = 2;  // NOLINT: the one datum the windows share

}  // namespace tornavik
