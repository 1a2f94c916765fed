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

// The bases the trainers work in; a base entered outside them becomes 2.
inline constexpr std::int32_t kLowestBase = 2;
inline constexpr std::int32_t kHighestBase = 16;
constexpr bool baseInRange(std::int32_t base) {
    return base >= kLowestBase && base <= kHighestBase;
}
// `base` where it lies in range, else 2: what a window's routine uses of a base it did
// not check itself.
constexpr std::int32_t usableBase(std::int32_t base) {
    return baseInRange(base) ? base : kLowestBase;
}

// The digit character of a value 0..15: "0".."9", from 10 up the character whose code is
// the value plus 55 ("A" for 10 up to "F" for 15). Both trainers write digits so.
constexpr char digitChar(unsigned value) {
    return static_cast<char>(value <= 9 ? '0' + value : value + 55);
}
// The value of a digit character, the other way round; -1 for a character that is no
// digit of any base (the seven codes between "9" and "A" would otherwise pass as 3 to 9).
// Codes are Windows-1252 codes, so letters with umlauts lie above "F".
constexpr int digitValue(char c) {
    const unsigned k = static_cast<unsigned char>(c);
    if (k <= '9') return static_cast<int>(k) - '0';
    if (k < 'A') return -1;
    return static_cast<int>(k) - 55;
}

}  // namespace tornavik
