#include "ico.h"

#include <cstdint>
#include <stdexcept>

#include "byte_writer.h"

namespace tornavik::resources {
namespace {

// The bitmap part of one icon image: header, colour rows and mask rows, both bottom-up.
std::vector<std::byte> iconBitmap(const Image& image) {
    const int w = image.width, h = image.height;
    const int maskStride = ((w + 31) / 32) * 4;  // 1 bit a pixel, rows padded to 32 bits
    ByteWriter out;
    out.le32(40);  // BITMAPINFOHEADER
    out.le32(static_cast<std::uint32_t>(w));
    out.le32(static_cast<std::uint32_t>(2 * h));  // colour rows and mask rows together
    out.le16(1);                                  // planes
    out.le16(32);                                 // bits per pixel
    out.le32(0);                                  // BI_RGB
    out.le32(static_cast<std::uint32_t>(w * h * 4 + maskStride * h));
    out.le32(0);
    out.le32(0);
    out.le32(0);
    out.le32(0);
    for (int y = h - 1; y >= 0; --y) {
        for (int x = 0; x < w; ++x) {
            const Rgba& p = image.at(x, y);
            out.u8(p.b);
            out.u8(p.g);
            out.u8(p.r);
            out.u8(p.a);
        }
    }
    // The mask still matters to readers that ignore alpha: a set bit is transparent.
    for (int y = h - 1; y >= 0; --y) {
        for (int byte = 0; byte < maskStride; ++byte) {
            std::uint8_t bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                const int x = byte * 8 + bit;
                if (x < w && image.at(x, y).a == 0) bits |= static_cast<std::uint8_t>(0x80 >> bit);
            }
            out.u8(bits);
        }
    }
    return out.take();
}

}  // namespace

std::vector<std::byte> encodeIco(const std::vector<Image>& images) {
    std::vector<std::vector<std::byte>> bitmaps;
    for (const Image& image : images) {
        if (image.width != image.height || image.width < 1 || image.width > 256) {
            throw std::invalid_argument("icon image size");
        }
        bitmaps.push_back(iconBitmap(image));
    }

    ByteWriter out;
    out.le16(0);  // reserved
    out.le16(1);  // icon (2 would be a cursor)
    out.le16(static_cast<std::uint16_t>(images.size()));
    std::size_t offset = 6 + 16 * images.size();
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = images[i].width;
        out.u8(static_cast<std::uint8_t>(size == 256 ? 0 : size));  // 0 means 256
        out.u8(static_cast<std::uint8_t>(size == 256 ? 0 : size));
        out.u8(0);  // no palette
        out.u8(0);
        out.le16(1);   // planes
        out.le16(32);  // bits per pixel
        out.le32(static_cast<std::uint32_t>(bitmaps[i].size()));
        out.le32(static_cast<std::uint32_t>(offset));
        offset += bitmaps[i].size();
    }
    for (const auto& bitmap : bitmaps)
        out.append(bitmap);
    return out.take();
}

}  // namespace tornavik::resources
