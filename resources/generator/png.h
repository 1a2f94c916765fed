// A minimal PNG writer: 8-bit RGBA, no filtering, zlib stream of stored (uncompressed)
// deflate blocks. Larger than a compressed file, but it needs no library and is easy to
// check; our icons are small.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "emblem.h"

namespace tornavik::resources {

// CRC-32 as PNG chunks use it (polynomial 0xEDB88320, reflected, inverted).
std::uint32_t crc32(std::span<const std::byte> data, std::uint32_t crc = 0);

// Adler-32 as the zlib trailer uses it.
std::uint32_t adler32(std::span<const std::byte> data);

std::vector<std::byte> encodePng(const Image& image);

}  // namespace tornavik::resources
