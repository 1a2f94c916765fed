// Conversion between the program's Windows-1252 bytes and the UTF-8 of the screen.
//
// The five codes that Windows-1252 leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) and
// the control characters below a blank are not characters an entry can hold.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tornavik::rt {

// The Unicode code point of a Windows-1252 byte; U+FFFD for an undefined byte.
char32_t cp1252ToCodePoint(unsigned char byte);

// The Windows-1252 byte of a code point, or nothing when the code set cannot hold it.
std::optional<unsigned char> codePointToCp1252(char32_t cp);

// Bytes to UTF-8; an undefined byte shows as U+FFFD.
std::string toUtf8(std::string_view cp1252);

// UTF-8 to bytes, or nothing when the text is not valid UTF-8 or holds a character
// outside Windows-1252.
std::optional<std::string> fromUtf8(std::string_view utf8);

// Splits UTF-8 into code points; invalid sequences give U+FFFD each.
std::u32string decodeUtf8(std::string_view utf8);
std::string encodeUtf8(char32_t cp);

}  // namespace tornavik::rt
