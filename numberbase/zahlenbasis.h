// The number base shared by every window: the trainers write and read numbers in it,
// the calculator shows its powers. Kept between 2 and 16 by the trainers. It needs no
// lock of its own: program code runs on one thread at a time, under the program lock.
//
// A library of its own below the tools, so that each tool links the one datum they share
// and none of them reaches up into the shell for it.
#pragma once

#include <cstdint>

namespace tornavik {

extern std::int32_t Zahlenbasis;  // NOLINT: the one datum the windows share

}  // namespace tornavik
