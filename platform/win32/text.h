// Texts between the runtime (UTF-8) and the system's wide-character calls (UTF-16).
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace tornavik::win32 {

std::wstring wide(std::string_view utf8);
std::string utf8(std::wstring_view text);
// The text a window shows.
std::wstring windowText(HWND hwnd);

}  // namespace tornavik::win32
