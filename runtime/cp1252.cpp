/*
 * Converts text between Windows-1252 bytes and UTF-8 by way of Unicode code points. Towards UTF-8
 * each byte is mapped and then encoded; the way back decodes the whole text first and then looks
 * up a byte for each code point. U+FFFD is the shared mark for what cannot be mapped or decoded:
 * it shows in the output one way and fails the conversion the other, so an undefined byte does not
 * survive a round trip.
 */
#include "runtime/cp1252.h"

#include <array>

namespace tornavik::rt {
namespace {

// 0x80..0x9F; 0 marks the codes Windows-1252 leaves undefined.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace

char32_t cp1252ToCodePoint(unsigned char byte) {
    // Outside the table byte and code point are equal: 0xE9 is U+00E9, while 0x80 gives U+20AC.
    if (byte >= 0x80 && byte < 0xA0) return kHigh[byte - 0x80] != 0 ? kHigh[byte - 0x80] : U'\uFFFD';
    return byte;
}

std::optional<unsigned char> codePointToCp1252(char32_t cp) {
    // U+0080 to U+009F must fall through to the search, where they find no match, since the table
    // holds none of them.
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<unsigned char>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i) {
        if (kHigh[i] != 0 && kHigh[i] == cp) return static_cast<unsigned char>(0x80 + i);
    }
    return std::nullopt;
}

std::string encodeUtf8(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC, for example, becomes E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (b < 0x80) {
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07;
        } else {
            out += U'\uFFFD';
            ++i;
            continue;
        }
        // The last byte needed is at i + extra; one U+FFFD stands for all that remains.
        if (i + static_cast<std::size_t>(extra) >= s.size()) {  // cut-off sequence
            out += U'\uFFFD';
            break;
        }
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((c & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        // The least code point for each count of continuation bytes; a smaller one is an overlong
        // form, as C0 80 would be for 0.
        static constexpr std::array<char32_t, 4> kMin = {0, 0x80, 0x800, 0x10000};
        if (!ok || cp < kMin[static_cast<std::size_t>(extra)] || cp > 0x10FFFF ||
            (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += U'\uFFFD';
            // Only the lead byte is skipped, so C3 41 gives U+FFFD and then A.
            ++i;
            continue;
        }
        out += cp;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

std::string toUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (char c : cp1252) {
        out += encodeUtf8(cp1252ToCodePoint(static_cast<unsigned char>(c)));
    }
    return out;
}

std::optional<std::string> fromUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (char32_t cp : decodeUtf8(utf8)) {
        // Catches decoding errors as well as a U+FFFD in the text itself.
        if (cp == U'\uFFFD') return std::nullopt;
        const auto byte = codePointToCp1252(cp);
        if (!byte) return std::nullopt;
        out += static_cast<char>(*byte);
    }
    return out;
}

}  // namespace tornavik::rt
