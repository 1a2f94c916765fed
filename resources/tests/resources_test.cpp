// The generated resources checked as files: their structure byte by byte, and their
// pixels as Qt's own decoders read them.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "resources/resources.h"

namespace {

using tornavik::resources::icon;
using tornavik::resources::iconPng;
using tornavik::resources::splashMetafile;

// Reads `bytes` bytes from `at` as a little-endian number, up to the four that fit the result. The
// span's index operator need not check its range, so the caller first makes sure that `at + bytes`
// lies within the data.
std::uint32_t le(std::span<const std::byte> d, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    // From the last byte down, so that d[at] ends up lowest: D7 CD C6 9A gives 0x9AC6CDD7.
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | static_cast<std::uint8_t>(d[at + i]);
    return v;
}
std::uint32_t le16(std::span<const std::byte> d, std::size_t at) {
    return le(d, at, 2);
}
std::uint32_t le32(std::span<const std::byte> d, std::size_t at) {
    return le(d, at, 4);
}
// The opposite byte order, as PNG stores its numbers: 89 50 4E 47 gives 0x89504E47.
std::uint32_t be32(std::span<const std::byte> d, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v = v << 8 | static_cast<std::uint8_t>(d[at + i]);
    return v;
}

// QByteArray copies the bytes here, so the result does not depend on the span it came from.
QByteArray toQt(std::span<const std::byte> d) {
    return QByteArray(reinterpret_cast<const char*>(d.data()), static_cast<qsizetype>(d.size()));
}

// Follows the directory with a running offset, so that a gap, an overlap or bytes left over at the
// end show up as a mismatch.
TEST(Icon, HeaderDirectoryAndBitmapsAreConsistent) {
    const auto ico = icon();
    // Sizes are asserted, not merely expected: going on after a failure would read past the end of
    // the span.
    ASSERT_GE(ico.size(), 6u);
    EXPECT_EQ(le16(ico, 0), 0u);  // reserved
    EXPECT_EQ(le16(ico, 2), 1u);  // an icon, not a cursor
    ASSERT_EQ(le16(ico, 4), 3u);
    ASSERT_GE(ico.size(), 6u + 3 * 16);

    // The first image starts right after the 6-byte header and three 16-byte entries, at 54.
    std::size_t expectedOffset = 6 + 3 * 16;
    const unsigned sizes[] = {16, 32, 48};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(sizes[i]);
        const std::size_t entry = 6 + 16 * static_cast<std::size_t>(i);
        const unsigned w = sizes[i];
        EXPECT_EQ(static_cast<unsigned>(ico[entry]), w);
        EXPECT_EQ(static_cast<unsigned>(ico[entry + 1]), w);
        EXPECT_EQ(static_cast<unsigned>(ico[entry + 2]), 0u);  // no palette
        EXPECT_EQ(le16(ico, entry + 4), 1u);                   // planes
        EXPECT_EQ(le16(ico, entry + 6), 32u);                  // bits per pixel
        const std::uint32_t bytes = le32(ico, entry + 8);
        const std::uint32_t offset = le32(ico, entry + 12);
        // Mask rows hold one bit a pixel, padded to 32 bits: 4 bytes for widths 16 and 32, but 8
        // for 48, where 6 would hold the bits.
        const unsigned maskStride = (w + 31) / 32 * 4;
        // Header, colours, mask. For 16 pixels that is 40 + 1024 + 64 = 1128 bytes, so the second
        // image is expected at 54 + 1128 = 1182.
        EXPECT_EQ(bytes, 40 + w * w * 4 + maskStride * w);
        EXPECT_EQ(offset, expectedOffset);  // packed, in order
        ASSERT_LE(std::size_t{offset} + bytes, ico.size());
        // Taken from the file's own numbers, so one wrong offset is not reported again for the
        // images after it.
        expectedOffset = offset + bytes;

        EXPECT_EQ(le32(ico, offset), 40u);        // BITMAPINFOHEADER
        EXPECT_EQ(le32(ico, offset + 4), w);      // width
        EXPECT_EQ(le32(ico, offset + 8), 2 * w);  // colour and mask rows
        EXPECT_EQ(le16(ico, offset + 12), 1u);    // planes
        EXPECT_EQ(le16(ico, offset + 14), 32u);   // bits per pixel
        EXPECT_EQ(le32(ico, offset + 16), 0u);    // uncompressed

        // The mask marks exactly the fully transparent pixels.
        const std::size_t colours = offset + 40, mask = colours + w * w * 4;
        int transparent = 0;
        for (unsigned row = 0; row < w; ++row) {
            for (unsigned x = 0; x < w; ++x) {
                // Four bytes a pixel, with alpha the last of them. Colour and mask rows run in the
                // same order, so one `row` serves both.
                const auto alpha = static_cast<std::uint8_t>(ico[colours + (row * w + x) * 4 + 3]);
                const auto bits = static_cast<std::uint8_t>(ico[mask + row * maskStride + x / 8]);
                // The leftmost pixel is the highest bit: x = 10 is bit 0x20 of the row's second
                // byte.
                const bool masked = bits & (0x80 >> (x % 8));
                EXPECT_EQ(masked, alpha == 0) << "row " << row << " x " << x;
                transparent += alpha == 0;
            }
        }
        // A rounded tile: transparent corners, but most of the square is drawn.
        EXPECT_GT(transparent, 0);
        // Under a quarter of the square: fewer than 64 of the 256 pixels at size 16.
        EXPECT_LT(transparent, static_cast<int>(w * w / 4));
    }
    EXPECT_EQ(expectedOffset, ico.size());
}

// Decodes `data` with the named decoder. A failure is recorded here but does not end the calling
// test: the caller gets a null image and has to check its size before it reads pixels.
QImage readOnly(const QByteArray& data, const char* format) {
    QBuffer buffer;
    // The data goes in while the buffer is still closed, as QBuffer requires; the reader opens it.
    buffer.setData(data);
    QImageReader reader(&buffer, format);
    QImage image = reader.read();
    EXPECT_FALSE(image.isNull()) << format << ": " << reader.errorString().toStdString();
    return image.convertToFormat(QImage::Format_ARGB32);
}

TEST(Icon, QtReadsEveryImageAndThePngMatchesTheLargest) {
    QBuffer buffer;
    buffer.setData(toQt(icon()));
    QImageReader reader(&buffer, "ico");
    ASSERT_TRUE(reader.canRead()) << reader.errorString().toStdString();
    ASSERT_EQ(reader.imageCount(), 3);
    std::vector<QImage> images;
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(reader.jumpToImage(i));
        images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32));
        ASSERT_FALSE(images.back().isNull()) << reader.errorString().toStdString();
    }
    EXPECT_EQ(images[0].size(), QSize(16, 16));
    EXPECT_EQ(images[1].size(), QSize(32, 32));
    EXPECT_EQ(images[2].size(), QSize(48, 48));

    // The bottom-up rows come out the right way round: the white "01" is in the upper half.
    const QImage& big = images[2];
    // A picture decoded upside down would put its white pixels into `whiteBelow`, and the second
    // expectation would fail.
    int whiteAbove = 0, whiteBelow = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            if (big.pixel(x, y) == qRgba(255, 255, 255, 255)) ++(y < 24 ? whiteAbove : whiteBelow);
        }
    }
    EXPECT_GT(whiteAbove, 20);
    EXPECT_EQ(whiteBelow, 0);

    const QImage png = readOnly(toQt(iconPng()), "png");
    ASSERT_EQ(png.size(), QSize(48, 48));
    EXPECT_TRUE(png.hasAlphaChannel());
    // One of Qt's readers goes through premultiplied pixels, so compare in that form and
    // allow its rounding.
    const QImage a = png.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = big.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto near = [](int u, int v) { return std::abs(u - v) <= 1; };
    int differing = 0;
    for (int y = 0; y < 48; ++y) {
        for (int x = 0; x < 48; ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // Alpha must agree exactly, each colour to within one step: 128 against 129 passes,
            // 128 against 130 does not.
            if (qAlpha(p) != qAlpha(q) || !near(qRed(p), qRed(q)) || !near(qGreen(p), qGreen(q)) ||
                !near(qBlue(p), qBlue(q))) {
                // Describes the first five differing pixels and only counts the rest, so that a
                // wholly different picture does not flood the log.
                if (++differing <= 5) {
                    ADD_FAILURE() << "pixel " << x << "," << y << ": png " << std::hex << p
                                  << ", icon " << q;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0);
}

// Steps from chunk to chunk by their stated lengths, which must lead exactly to the end of the
// file.
TEST(Icon, PngChunksAreWellFormed) {
    const auto png = iconPng();
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    ASSERT_GT(png.size(), 8u);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(static_cast<unsigned char>(png[i]), signature[i]);

    std::vector<std::string> types;
    std::size_t at = 8;
    // A chunk has 12 bytes besides its data: length, type and checksum, four each. IHDR with its
    // 13 data bytes therefore leads from 8 to 33.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = be32(png, at);
        types.emplace_back(reinterpret_cast<const char*>(png.data() + at + 4), 4);
        if (types.back() == "IHDR") {
            // Asserted before the fields are read, so that they are known to belong to this
            // chunk's data.
            ASSERT_EQ(length, 13u);
            EXPECT_EQ(be32(png, at + 8), 48u);
            EXPECT_EQ(be32(png, at + 12), 48u);
            EXPECT_EQ(static_cast<int>(png[at + 16]), 8);  // bits per channel
            EXPECT_EQ(static_cast<int>(png[at + 17]), 6);  // RGBA
        }
        at += 12 + length;
    }
    EXPECT_EQ(at, png.size());
    EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
}

// The Windows program's icon: the sizes Windows picks from at 100 % to 200 % and for its
// large views, the largest as PNG, each one readable and drawn at its own size.
TEST(Icon, WindowsIconHasEverySizeAndQtReadsThem) {
    QFile file(TORNAVIK_WINDOWS_ICON);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray data = file.readAll();
    // A view into `data`, which must stay alive and unchanged while `ico` is in use.
    const auto ico =
        std::as_bytes(std::span(data.constData(), static_cast<std::size_t>(data.size())));
    const std::vector<int> sizes = {16, 20, 24, 32, 40, 48, 64, 256};
    ASSERT_GE(ico.size(), 6 + 16 * sizes.size());
    ASSERT_EQ(le16(ico, 4), sizes.size());
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::size_t entry = 6 + 16 * i;
        // The size field is a single byte, so 256 is stored as 0, while 48 stays 48.
        EXPECT_EQ(static_cast<int>(ico[entry]), sizes[i] % 256) << sizes[i];
        const std::uint32_t offset = le32(ico, entry + 12);
        ASSERT_LE(std::size_t{offset} + le32(ico, entry + 8), ico.size());
        // The first four bytes of the PNG signature tell the two kinds of image apart; a bitmap
        // starts with its header size instead.
        const bool png = be32(ico, offset) == 0x89504E47u;
        EXPECT_EQ(png, sizes[i] == 256) << sizes[i];
        if (!png) {
            // The bitmap's height counts colour and mask rows together: 40 for the 20-pixel image.
            EXPECT_EQ(le32(ico, offset + 8), 2u * static_cast<unsigned>(sizes[i]));
        }
    }

    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer, "ico");
    ASSERT_EQ(reader.imageCount(), static_cast<int>(sizes.size()));
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        SCOPED_TRACE(sizes[i]);
        ASSERT_TRUE(reader.jumpToImage(static_cast<int>(i)));
        const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
        // Asserted because the pixel reads below need coordinates inside the image.
        ASSERT_EQ(image.size(), QSize(sizes[i], sizes[i]));
        // Transparent corners, an opaque middle.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image.pixel(sizes[i] / 2, sizes[i] / 2)), 255);
    }
}

TEST(SplashMetafile, HeadersDescribeTheRecords) {
    const auto wmf = splashMetafile();
    ASSERT_GE(wmf.size(), 22u + 18u);
    EXPECT_EQ(le32(wmf, 0), 0x9AC6CDD7u);
    // The checksum is the XOR of the ten 16-bit words before it, bytes 0 to 19.
    std::uint32_t checksum = 0;
    for (std::size_t i = 0; i < 20; i += 2)
        checksum ^= le16(wmf, i);
    EXPECT_EQ(le16(wmf, 20), checksum);
    // Corners are signed, so the cast has to come before the comparison: 0xFFFF is -1, not 65535.
    const auto left = static_cast<std::int16_t>(le16(wmf, 6));
    const auto top = static_cast<std::int16_t>(le16(wmf, 8));
    const auto right = static_cast<std::int16_t>(le16(wmf, 10));
    const auto bottom = static_cast<std::int16_t>(le16(wmf, 12));
    EXPECT_LT(left, right);
    EXPECT_LT(top, bottom);
    EXPECT_GT(le16(wmf, 14), 0u);  // units per inch

    const std::size_t h = 22;
    EXPECT_EQ(le16(wmf, h), 1u);           // in memory
    EXPECT_EQ(le16(wmf, h + 2), 9u);       // header words
    EXPECT_EQ(le16(wmf, h + 4), 0x0300u);  // version
    // The size is counted in 16-bit words and leaves out the 22-byte placeable header: a file of
    // 2022 bytes would state 1000.
    EXPECT_EQ(le32(wmf, h + 6) * 2, wmf.size() - 22);
    const std::uint32_t objects = le16(wmf, h + 10);
    EXPECT_GT(objects, 0u);

    // Walk the records: each one lies inside the file, the last is the end record.
    std::uint32_t largest = 0;
    std::size_t at = h + 18;
    // Starts at a value other than the end record's 0, so a walk that finds no record fails below.
    std::uint32_t lastFunction = 0xFFFF;
    int count = 0;
    while (at + 6 <= wmf.size()) {
        const std::uint32_t words = le32(wmf, at);
        // A record is at least its size (two words) and its function (one word). A size of 0 would
        // also keep the loop in place for ever.
        ASSERT_GE(words, 3u);
        ASSERT_LE(at + std::size_t{words} * 2, wmf.size());
        largest = std::max(largest, words);
        lastFunction = le16(wmf, at + 4);
        at += std::size_t{words} * 2;
        ++count;
    }
    EXPECT_EQ(at, wmf.size());
    EXPECT_EQ(lastFunction, 0u);
    // The header states the size of the largest record, in words, so it must equal the maximum
    // found on the walk.
    EXPECT_EQ(le32(wmf, h + 12), largest);
    EXPECT_GT(count, 20);
}

}  // namespace
