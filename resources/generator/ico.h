// Writes a Windows icon file: one 32-bit BGRA bitmap with its AND mask per image.
#pragma once

#include <cstddef>
#include <vector>

#include "emblem.h"

namespace tornavik::resources {

// Images must be square and at most 256 pixels; they are stored in the order given.
std::vector<std::byte> encodeIco(const std::vector<Image>& images);

}  // namespace tornavik::resources
