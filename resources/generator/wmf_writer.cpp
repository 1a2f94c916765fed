/*
 * Builds a metafile in memory, record by record. The drawing and object methods pack their
 * parameters into a buffer and hand it to record, which adds size and function number. The create
 * methods also call allocate, to predict the slot the player will give the new object. finish
 * comes last and only once: it ends the list and puts the two headers in front, whose sizes are
 * known only then.
 */
#include "wmf_writer.h"

#include <algorithm>
#include <stdexcept>

#include "resources/wmf_records.h"

namespace tornavik::resources {
namespace {

namespace fn = ::tornavik::wmf::fn;

using ::tornavik::wmf::placeableKey;

// A colour takes four bytes, red first, and the fourth is zero.
void color(ByteWriter& out, WmfColor c) {
    out.u8(c.r);
    out.u8(c.g);
    out.u8(c.b);
    out.u8(0);
}

// Metafile records list their parameters in reverse order of the drawing call.
ByteWriter box(std::int16_t left, std::int16_t top, std::int16_t right, std::int16_t bottom) {
    ByteWriter p;
    p.s16(bottom);
    p.s16(right);
    p.s16(top);
    p.s16(left);
    return p;
}

// Unlike the box parameters, points keep their natural order: the count, then x before y for each
// point. The count is a signed 16-bit value, so a list may hold at most 32767 points.
ByteWriter points(const std::vector<WmfPoint>& pts) {
    ByteWriter p;
    p.s16(static_cast<std::int16_t>(pts.size()));
    for (const WmfPoint& pt : pts) {
        p.s16(pt.x);
        p.s16(pt.y);
    }
    return p;
}

}  // namespace

// Sizes are in 16-bit words and include the record's own three: two for the size, one for the
// function. A rectangle with 8 parameter bytes gives 3 + 4 = 7. An odd byte count has no size in
// words, so it throws.
void WmfWriter::record(std::uint16_t function, const ByteWriter& params) {
    if (params.size() % 2 != 0) throw std::logic_error("odd metafile record");
    const auto words = static_cast<std::uint32_t>(3 + params.size() / 2);
    records_.le32(words);
    records_.le16(function);
    records_.append(params.bytes());
    largestRecord_ = std::max(largestRecord_, words);
}

// The file does not store an object's index, so this must run exactly once for each create record,
// in the same order; otherwise later selects would name the wrong object. With slots 0 to 2 taken
// and 1 destroyed, the next object gets 1 and the one after it 3.
WmfWriter::Index WmfWriter::allocate() {
    auto free = std::find(used_.begin(), used_.end(), false);
    // The table grows only when no slot is free and never shrinks, so its size stays at the peak.
    // insert returns a fresh iterator, as growing may invalidate the old one.
    if (free == used_.end()) free = used_.insert(used_.end(), false);
    *free = true;
    return static_cast<Index>(free - used_.begin());
}

void WmfWriter::setWindowOrg(std::int16_t x, std::int16_t y) {
    ByteWriter p;
    p.s16(y);
    p.s16(x);
    record(fn::setWindowOrg, p);
}

void WmfWriter::setWindowExt(std::int16_t width, std::int16_t height) {
    ByteWriter p;
    p.s16(height);
    p.s16(width);
    record(fn::setWindowExt, p);
}

void WmfWriter::setBkMode(std::uint16_t mode) {
    ByteWriter p;
    p.le16(mode);
    record(fn::setBkMode, p);
}

void WmfWriter::setTextAlign(std::uint16_t align) {
    ByteWriter p;
    p.le16(align);
    record(fn::setTextAlign, p);
}

void WmfWriter::setTextColor(WmfColor c) {
    ByteWriter p;
    color(p, c);
    record(fn::setTextColor, p);
}

// The parameters form a pen structure, so they stand in its field order and not reversed.
WmfWriter::Index WmfWriter::createPen(std::uint16_t style, std::int16_t width, WmfColor c) {
    ByteWriter p;
    p.le16(style);
    p.s16(width);
    p.s16(0);  // the unused y of the width
    color(p, c);
    record(fn::createPenIndirect, p);
    return allocate();
}

WmfWriter::Index WmfWriter::createBrush(std::uint16_t style, WmfColor c) {
    ByteWriter p;
    p.le16(style);
    color(p, c);
    p.le16(0);  // hatch
    record(fn::createBrushIndirect, p);
    return allocate();
}

WmfWriter::Index WmfWriter::createFont(const WmfFont& font) {
    // The face name has a fixed field of 32 bytes, and one is kept for the terminating null.
    if (font.face.size() > 31) throw std::invalid_argument("font face name");
    ByteWriter p;
    p.s16(font.height);
    p.s16(0);  // width: the font's own
    p.s16(0);  // escapement
    p.s16(0);  // orientation
    p.s16(font.weight);
    p.u8(font.italic ? 1 : 0);
    p.u8(0);     // underline
    p.u8(0);     // strike-out
    p.u8(0);     // ANSI character set
    p.u8(0);     // default output precision
    p.u8(0);     // default clipping precision
    p.u8(4);     // antialiased quality
    p.u8(0x22);  // variable pitch, Swiss family
    // The zeros after the name always fill the field, so every font record has 18 + 32 = 50
    // parameter bytes, or 28 words in all.
    p.text(font.face);
    for (std::size_t i = font.face.size(); i < 32; ++i)
        p.u8(0);
    record(fn::createFontIndirect, p);
    return allocate();
}

// The index must come from a create method and not have been destroyed since. The player tells
// from the object's kind whether it replaces the pen, the brush or the font.
void WmfWriter::select(Index object) {
    ByteWriter p;
    p.le16(object);
    record(fn::selectObject, p);
}

// Frees the slot for the next create call, so the index must not be used afterwards. An index
// beyond the table makes at() throw.
void WmfWriter::destroy(Index object) {
    ByteWriter p;
    p.le16(object);
    record(fn::deleteObject, p);
    used_.at(object) = false;
}

void WmfWriter::rectangle(std::int16_t left, std::int16_t top, std::int16_t right,
                          std::int16_t bottom) {
    record(fn::rectangle, box(left, top, right, bottom));
}

void WmfWriter::ellipse(std::int16_t left, std::int16_t top, std::int16_t right,
                        std::int16_t bottom) {
    record(fn::ellipse, box(left, top, right, bottom));
}

void WmfWriter::polyline(const std::vector<WmfPoint>& pts) {
    record(fn::polyline, points(pts));
}

void WmfWriter::polygon(const std::vector<WmfPoint>& pts) {
    record(fn::polygon, points(pts));
}

// The length counts the text without its padding byte, and the position follows the text, y first.
// A text of 21 bytes is padded to 22, so the parameters take 2 + 22 + 4 = 28 bytes and the record
// 17 words.
void WmfWriter::textOut(std::int16_t x, std::int16_t y, std::string_view cp1252) {
    ByteWriter p;
    p.le16(static_cast<std::uint16_t>(cp1252.size()));
    p.text(cp1252);
    if (cp1252.size() % 2 != 0) p.u8(0);  // strings are padded to whole words
    p.s16(y);
    p.s16(x);
    record(fn::textOut, p);
}

std::vector<std::byte> WmfWriter::finish(std::int16_t left, std::int16_t top, std::int16_t right,
                                         std::int16_t bottom, std::uint16_t unitsPerInch) {
    // Goes through record like the others, so that its three words count in the file size below.
    record(fn::eof, ByteWriter{});

    ByteWriter placeable;
    placeable.le32(placeableKey);
    placeable.le16(0);  // no handle
    placeable.s16(left);
    placeable.s16(top);
    placeable.s16(right);
    placeable.s16(bottom);
    placeable.le16(unitsPerInch);
    placeable.le32(0);
    std::uint16_t checksum = 0;  // XOR of the ten words so far
    const auto& head = placeable.bytes();
    for (std::size_t i = 0; i < head.size(); i += 2) {
        // Joins each pair of bytes low byte first, the order in which the words were written.
        checksum ^= static_cast<std::uint16_t>(static_cast<std::uint8_t>(head[i]) |
                                               static_cast<std::uint8_t>(head[i + 1]) << 8);
    }
    placeable.le16(checksum);

    constexpr std::uint16_t headerWords = 9;
    ByteWriter header;
    header.le16(1);  // a metafile in memory, not on disk by name
    header.le16(headerWords);
    header.le16(0x0300);  // Windows 3.0 format
    // The size in words covers this header and the records, but not the placeable header before
    // it.
    header.le32(static_cast<std::uint32_t>(headerWords + records_.size() / 2));
    // The peak number of slots, not the number of create calls, since destroyed slots are used
    // again.
    header.le16(static_cast<std::uint16_t>(used_.size()));
    header.le32(largestRecord_);
    header.le16(0);  // no parameters

    ByteWriter out;
    out.append(placeable.bytes());
    out.append(header.bytes());
    out.append(records_.bytes());
    return out.take();
}

}  // namespace tornavik::resources
