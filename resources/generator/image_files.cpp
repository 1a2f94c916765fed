#include "image_files.h"

#include <zlib.h>

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string_view>

#include "byte_writer.h"

namespace tornavik::resources {
namespace {

std::uint32_t crc(std::string_view type, const std::vector<std::byte>& data) {
    uLong c = crc32(0L, Z_NULL, 0);
    c = crc32(c, reinterpret_cast<const Bytef*>(type.data()), static_cast<uInt>(type.size()));
    // zlib reads a null buffer as "start again", and an empty vector may have one.
    if (!data.empty()) {
        c = crc32(c, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size()));
    }
    return static_cast<std::uint32_t>(c);
}

void chunk(ByteWriter& out, std::string_view type, const std::vector<std::byte>& data) {
    out.be32(static_cast<std::uint32_t>(data.size()));
    out.text(type);
    out.append(data);
    out.be32(crc(type, data));
}

// Every row with filter type 0 (none): the emblem is small, and zlib alone keeps it so.
std::vector<std::byte> compressedRows(const Image& image) {
    std::vector<Bytef> raw;
    raw.reserve(static_cast<std::size_t>(image.height) * (1 + 4 * image.width));
    for (int y = 0; y < image.height; ++y) {
        raw.push_back(0);
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.at(x, y);
            raw.insert(raw.end(), {p.r, p.g, p.b, p.a});
        }
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::vector<std::byte> packed(size);
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, raw.data(),
                  static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION) != Z_OK) {
        throw std::runtime_error("zlib cannot compress the PNG rows");
    }
    packed.resize(size);
    return packed;
}

// BITMAPINFOHEADER, the colours bottom-up as BGRA, then the AND mask (a set bit is a
// transparent pixel; Windows before XP draws by it, later ones by the alpha).
std::vector<std::byte> encodeIconBitmap(const Image& image) {
    const auto w = static_cast<std::uint32_t>(image.width);
    const std::uint32_t maskStride = (w + 31) / 32 * 4;
    ByteWriter out;
    out.le32(40);
    out.le32(w);
    out.le32(2 * w);  // the colour rows and the mask rows together
    out.le16(1);      // planes
    out.le16(32);     // bits per pixel
    out.le32(0);      // uncompressed
    out.le32(w * w * 4 + maskStride * w);
    for (int i = 0; i < 4; ++i)
        out.le32(0);  // no resolution, no palette
    for (int y = image.height - 1; y >= 0; --y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.at(x, y);
            out.u8(p.b);
            out.u8(p.g);
            out.u8(p.r);
            out.u8(p.a);
        }
    }
    for (int y = image.height - 1; y >= 0; --y) {
        for (std::uint32_t byte = 0; byte < maskStride; ++byte) {
            std::uint8_t bits = 0;
            for (std::uint32_t bit = 0; bit < 8; ++bit) {
                const std::uint32_t x = byte * 8 + bit;
                if (x < w && image.at(static_cast<int>(x), y).a == 0) bits |= 0x80 >> bit;
            }
            out.u8(bits);
        }
    }
    return out.take();
}

}  // namespace

std::vector<std::byte> encodePng(const Image& image) {
    static constexpr std::array<std::uint8_t, 8> signature = {0x89, 'P',  'N',  'G',
                                                              '\r', '\n', 0x1A, '\n'};
    ByteWriter out;
    for (std::uint8_t b : signature)
        out.u8(b);
    ByteWriter header;
    header.be32(static_cast<std::uint32_t>(image.width));
    header.be32(static_cast<std::uint32_t>(image.height));
    header.u8(8);  // bits per channel
    header.u8(6);  // RGBA
    header.u8(0);  // deflate
    header.u8(0);  // adaptive filtering
    header.u8(0);  // not interlaced
    chunk(out, "IHDR", header.bytes());
    chunk(out, "IDAT", compressedRows(image));
    chunk(out, "IEND", {});
    return out.take();
}

std::vector<std::byte> encodeIco(const std::vector<Image>& images, int pngFrom) {
    std::vector<std::vector<std::byte>> entries;
    for (const Image& image : images) {
        if (image.width != image.height || image.width < 1 || image.width > 256) {
            throw std::invalid_argument("icon image size");
        }
        entries.push_back(image.width >= pngFrom ? encodePng(image) : encodeIconBitmap(image));
    }

    ByteWriter out;
    out.le16(0);  // reserved
    out.le16(1);  // icon (2 would be a cursor)
    out.le16(static_cast<std::uint16_t>(images.size()));
    auto offset = static_cast<std::uint32_t>(6 + 16 * images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        out.u8(static_cast<std::uint8_t>(images[i].width));  // 256 is written as 0
        out.u8(static_cast<std::uint8_t>(images[i].height));
        out.u8(0);  // no palette
        out.u8(0);  // reserved
        out.le16(1);
        out.le16(32);
        out.le32(static_cast<std::uint32_t>(entries[i].size()));
        out.le32(offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const auto& entry : entries)
        out.append(entry);
    return out.take();
}

}  // namespace tornavik::resources
