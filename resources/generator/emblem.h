// The program's emblem, drawn by code at any size: a blue tile showing "01" over "FF", the
// same number in two bases. The icon file and the desktop picture are both made from it.
#pragma once

#include <cstdint>
#include <vector>

namespace tornavik::resources {

// One pixel, straight (not premultiplied) alpha, as both PNG and 32-bit icons store it.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// Rows from the top, pixels from the left.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels;

    const Rgba& at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// The emblem as a square image of `size` pixels (at least 8).
Image drawEmblem(int size);

}  // namespace tornavik::resources
