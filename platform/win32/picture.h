// Where the image control gets its picture: the program's resources, played by the
// system's own metafile player.
#pragma once

#include <windows.h>

#include <string_view>

namespace tornavik::win32 {

// Draws the picture resource `name` (for example "TEST.WMF") into `target` of `dc`. A
// resource the program does not carry draws nothing.
void drawPicture(HDC dc, const RECT& target, std::string_view name);

}  // namespace tornavik::win32
