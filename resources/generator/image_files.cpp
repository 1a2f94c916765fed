#include "image_files.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace tornavik::resources {
namespace {

QImage toQImage(const Image& image) {
    QImage out(image.width, image.height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Rgba& p = image.at(x, y);
            out.setPixel(x, y, qRgba(p.r, p.g, p.b, p.a));
        }
    }
    // Qt states a resolution only when it is positive; the icon has none of its own.
    out.setDotsPerMeterX(-1);
    out.setDotsPerMeterY(-1);
    return out;
}

QByteArray encode(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(image)) {
        throw std::runtime_error(std::string("cannot encode ") + format + ": " +
                                 writer.errorString().toStdString());
    }
    return bytes;
}

std::vector<std::byte> toBytes(const QByteArray& bytes) {
    const auto* data = reinterpret_cast<const std::byte*>(bytes.constData());
    return {data, data + bytes.size()};
}

std::uint32_t le32(const QByteArray& d, qsizetype at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<std::uint8_t>(d[at + i]);
    return v;
}

void putLe16(std::vector<std::byte>& out, std::uint32_t v) {
    out.push_back(static_cast<std::byte>(v & 0xFF));
    out.push_back(static_cast<std::byte>(v >> 8 & 0xFF));
}

void putLe32(std::vector<std::byte>& out, std::uint32_t v) {
    putLe16(out, v & 0xFFFF);
    putLe16(out, v >> 16);
}

// An icon file of one image: a 6-byte header, one 16-byte directory entry whose last
// four bytes say where the bitmap starts, and the bitmap.
constexpr qsizetype kHeader = 6;
constexpr qsizetype kEntry = 16;

}  // namespace

std::vector<std::byte> encodePng(const Image& image) {
    return toBytes(encode(toQImage(image), "png"));
}

std::vector<std::byte> encodeIco(const std::vector<Image>& images) {
    std::vector<QByteArray> files;
    for (const Image& image : images) {
        if (image.width != image.height || image.width < 1 || image.width > 256) {
            throw std::invalid_argument("icon image size");
        }
        QByteArray file = encode(toQImage(image), "ico");
        if (file.size() < kHeader + kEntry || le32(file, kHeader + 12) > file.size()) {
            throw std::runtime_error("Qt wrote an icon file of an unexpected form");
        }
        files.push_back(std::move(file));
    }

    // Qt writes one image a file: its directory entries go together, the bitmaps after.
    std::vector<std::byte> out;
    putLe16(out, 0);  // reserved
    putLe16(out, 1);  // icon (2 would be a cursor)
    putLe16(out, static_cast<std::uint32_t>(files.size()));
    std::size_t offset = kHeader + kEntry * files.size();
    for (const QByteArray& file : files) {
        const std::uint32_t start = le32(file, kHeader + 12);
        const auto entry = toBytes(file.mid(kHeader, kEntry - 4));
        out.insert(out.end(), entry.begin(), entry.end());
        putLe32(out, static_cast<std::uint32_t>(offset));
        offset += static_cast<std::size_t>(file.size() - start);
    }
    for (const QByteArray& file : files) {
        const auto bitmap = toBytes(file.mid(le32(file, kHeader + 12)));
        out.insert(out.end(), bitmap.begin(), bitmap.end());
    }
    return out;
}

}  // namespace tornavik::resources
