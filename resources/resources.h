// The resources the program carries, made at build time by our own generator (see
// generator/): nothing here was drawn by hand or taken from elsewhere.
//
// Each function returns the whole file, in static storage for the program's lifetime.
#pragma once

#include <cstddef>
#include <span>

namespace tornavik::resources {

// "MYICON.ICO": the window icon, a Windows icon file with 16, 32 and 48 pixel images of
// 32 bits each.
std::span<const std::byte> icon();

// The 48-pixel image of the same icon as a PNG file, for desktops and for Qt, which reads
// PNG without a plug-in.
std::span<const std::byte> iconPng();

// "TEST.WMF": the splash picture, a Windows metafile with a placeable header.
std::span<const std::byte> splashMetafile();

}  // namespace tornavik::resources
