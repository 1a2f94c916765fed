// The splash window's picture "TEST.WMF": an abacus, the bits of 1011 with their signal,
// and two lines saying what Tornavik is made with. Its logical extent has the proportions
// of the splash's image area (178 x 26 dialogue units).
#pragma once

#include <cstddef>
#include <vector>

namespace tornavik::resources {

// The two text lines, Windows-1252.
inline constexpr const char* splashTitle = "Tornavik";
inline constexpr const char* splashCredit = "gebaut mit C++20 und Qt 6";

std::vector<std::byte> drawSplashPicture();

}  // namespace tornavik::resources
