// The emblem's images as PNG and icon files. Qt encodes them; all that is ours is
// putting several sizes into one icon file, which Qt's writer does not do.
#pragma once

#include <cstddef>
#include <vector>

#include "emblem.h"

namespace tornavik::resources {

// 8-bit RGBA; the file states no resolution, as the icon is measured in pixels.
std::vector<std::byte> encodePng(const Image& image);

// A Windows icon file with one 32-bit bitmap and its mask per image. Images must be square
// and at most 256 pixels; they are stored in the order given.
std::vector<std::byte> encodeIco(const std::vector<Image>& images);

}  // namespace tornavik::resources
