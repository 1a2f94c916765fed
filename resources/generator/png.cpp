/*
 * Turns an image into a PNG file without a compression library. encodePng lays out the rows,
 * storedZlib wraps them as a zlib stream, and chunk frames each part with its length and checksum.
 * Two checksums are in play: a CRC-32 over each chunk, and an Adler-32 over the rows as they were
 * before wrapping.
 */
#include "png.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "byte_writer.h"

namespace tornavik::resources {
namespace {

// Entry n is the CRC register after shifting the byte n through eight steps. For n = 0x80 seven
// plain shifts leave 1, and the eighth gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> makeCrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr auto crcTable = makeCrcTable();

// The length counts the data alone, while the CRC covers type and data, so those two are first
// joined in one buffer. An IEND chunk therefore has length 0 but still a CRC over its type.
void chunk(ByteWriter& out, std::string_view type, const std::vector<std::byte>& data) {
    out.be32(static_cast<std::uint32_t>(data.size()));
    ByteWriter typed;
    typed.text(type);
    typed.append(data);
    out.append(typed.bytes());
    out.be32(crc32(typed.bytes()));
}

// A zlib stream that stores the data in deflate blocks of at most 65 535 bytes.
std::vector<std::byte> storedZlib(const std::vector<std::byte>& raw) {
    ByteWriter z;
    z.u8(0x78);  // deflate, 32K window
    z.u8(0x01);  // no preset dictionary, check bits make 0x7801 a multiple of 31
    std::size_t pos = 0;
    // The body runs at least once, so empty input still yields the final block a deflate stream
    // must have. 70000 bytes give blocks of 65535 and 4465, the second marked last.
    do {
        const std::size_t n = std::min<std::size_t>(raw.size() - pos, 0xFFFF);
        const bool last = pos + n == raw.size();
        z.u8(last ? 1 : 0);  // BFINAL, BTYPE 00 (stored)
        z.le16(static_cast<std::uint16_t>(n));
        // A stored block repeats its length inverted, which lets a reader detect a damaged stream.
        z.le16(static_cast<std::uint16_t>(~n));
        z.append(std::vector<std::byte>(raw.begin() + static_cast<std::ptrdiff_t>(pos),
                                        raw.begin() + static_cast<std::ptrdiff_t>(pos + n)));
        pos += n;
    } while (pos < raw.size());
    z.be32(adler32(raw));
    return z.take();
}

}  // namespace

// Inverting on entry and on exit lets a caller pass an earlier result as crc and go on with the
// next piece of data.
std::uint32_t crc32(std::span<const std::byte> data, std::uint32_t crc) {
    crc = ~crc;
    for (std::byte b : data)
        crc = crcTable[(crc ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

// Reducing both sums after each byte keeps them below 65521, so b fits the upper 16 bits. Empty
// data gives 1; the single byte 0x61 gives 0x00620062.
std::uint32_t adler32(std::span<const std::byte> data) {
    constexpr std::uint32_t mod = 65521;
    std::uint32_t a = 1, b = 0;
    for (std::byte v : data) {
        a = (a + static_cast<std::uint8_t>(v)) % mod;
        b = (b + a) % mod;
    }
    return (b << 16) | a;
}

std::vector<std::byte> encodePng(const Image& image) {
    ByteWriter header;
    header.be32(static_cast<std::uint32_t>(image.width));
    header.be32(static_cast<std::uint32_t>(image.height));
    header.u8(8);  // bits per channel
    header.u8(6);  // colour type RGBA
    header.u8(0);  // deflate
    header.u8(0);  // adaptive filtering (each row says "none")
    header.u8(0);  // not interlaced

    ByteWriter raw;
    for (int y = 0; y < image.height; ++y) {
        // Each row starts with its own filter byte, so a 48-pixel row takes 1 + 4 * 48 = 193
        // bytes.
        raw.u8(0);  // filter type none
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.at(x, y);
            raw.u8(p.r);
            raw.u8(p.g);
            raw.u8(p.b);
            raw.u8(p.a);
        }
    }

    ByteWriter out;
    constexpr std::array<std::uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (std::uint8_t b : signature)
        out.u8(b);
    chunk(out, "IHDR", header.bytes());
    chunk(out, "IDAT", storedZlib(raw.bytes()));
    chunk(out, "IEND", {});
    return out.take();
}

}  // namespace tornavik::resources
