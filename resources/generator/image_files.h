// The emblem's images as PNG and icon files, written by us: the generator needs no image
// library, so it builds for the machine that runs the build, also when the program itself
// is built for Windows. zlib compresses the PNG's pixels.
#pragma once

#include <cstddef>
#include <vector>

#include "emblem.h"

namespace tornavik::resources {

// 8-bit RGBA; the file states no resolution, as the icon is measured in pixels.
std::vector<std::byte> encodePng(const Image& image);

// How an image is stored in an icon file.
enum class IconEntry {
    bitmap,  // 32 bits a pixel, bottom-up, and a 1-bit mask: every Windows reads it
    png,     // a PNG file, as Windows reads it for large images (since Vista)
};

// A Windows icon file with one entry per image, in the order given. Images must be square
// and at most 256 pixels; images from `pngFrom` pixels up are stored as PNG.
std::vector<std::byte> encodeIco(const std::vector<Image>& images, int pngFrom = 257);

}  // namespace tornavik::resources
