// The splash window's picture "TEST.WMF": an abacus, the bits of 1011 with their signal,
// and two lines saying what the program trains; the splash's own labels already give its
// name and what it is made with, so the picture says neither. Its logical extent has the
// proportions of the splash's image area (178 x 26 dialogue units).
#pragma once

#include <cstddef>
#include <vector>

namespace tornavik::resources {

// The two text lines, Windows-1252.
inline constexpr const char* splashTitle =
    "Zahlensysteme \xFC"
    "ben";
inline constexpr const char* splashCredit = "in den Basen 2 bis 16";

std::vector<std::byte> drawSplashPicture();

}  // namespace tornavik::resources
