#include "platform/qt/metafile_parse.h"

#include <algorithm>

#include "resources/wmf_records.h"

namespace tornavik::qt {
namespace {

using ::tornavik::wmf::placeableKey;
constexpr std::size_t placeableSize = 22;
constexpr std::size_t headerSize = 18;
constexpr std::size_t recordHeaderSize = 6;  // size in words (4 bytes), function (2 bytes)

namespace fn = ::tornavik::wmf::fn;

// Little-endian reads that never pass the end: a read beyond it yields zero and marks
// the reader failed, so a decoder checks once at the end instead of before every field.
class Reader {
  public:
    explicit Reader(std::span<const std::byte> data) : data_(data) {}

    bool failed() const { return failed_; }
    std::size_t remaining() const { return data_.size() - pos_; }

    std::uint8_t u8() {
        if (remaining() < 1) return fail();
        return static_cast<std::uint8_t>(data_[pos_++]);
    }
    std::uint16_t u16() {
        const std::uint16_t lo = u8();
        return static_cast<std::uint16_t>(lo | u8() << 8);
    }
    std::int16_t s16() { return static_cast<std::int16_t>(u16()); }
    std::uint32_t u32() {
        const std::uint32_t lo = u16();
        return lo | static_cast<std::uint32_t>(u16()) << 16;
    }
    std::string bytes(std::size_t n) {
        if (remaining() < n) {
            fail();
            return {};
        }
        std::string out(reinterpret_cast<const char*>(data_.data() + pos_), n);
        pos_ += n;
        return out;
    }
    void skip(std::size_t n) {
        if (remaining() < n) fail();
        pos_ += std::min(n, remaining());
    }

  private:
    std::uint8_t fail() {
        failed_ = true;
        pos_ = data_.size();
        return 0;
    }

    std::span<const std::byte> data_;
    std::size_t pos_ = 0;
    bool failed_ = false;
};

wmf::Color color(Reader& r) {
    wmf::Color c{r.u8(), r.u8(), r.u8()};
    r.u8();  // reserved
    return c;
}

// Records store their parameters in reverse order of the drawing call.
wmf::Point reversedPoint(Reader& r) {
    const std::int16_t y = r.s16();
    return {r.s16(), y};
}

wmf::Box box(Reader& r) {
    wmf::Box b;
    b.bottom = r.s16();
    b.right = r.s16();
    b.top = r.s16();
    b.left = r.s16();
    return b;
}

std::optional<std::vector<wmf::Point>> points(Reader& r) {
    const std::int16_t count = r.s16();
    // A count the record cannot hold is a broken record, not a reason to allocate.
    if (r.failed() || count < 0 || static_cast<std::size_t>(count) * 4 > r.remaining()) {
        return std::nullopt;
    }
    std::vector<wmf::Point> pts(static_cast<std::size_t>(count));
    for (auto& p : pts) {
        p.x = r.s16();
        p.y = r.s16();
    }
    return pts;
}

wmf::CreateFont font(Reader& r) {
    wmf::CreateFont f;
    f.height = r.s16();
    f.width = r.s16();
    f.escapement = r.s16();
    r.s16();  // orientation: the same as the escapement for the fonts we play
    f.weight = r.s16();
    f.italic = r.u8() != 0;
    f.underline = r.u8() != 0;
    f.strikeOut = r.u8() != 0;
    r.skip(5);  // character set, precisions, quality, pitch and family
    if (r.failed()) return f;
    // The face name may be cut short by the record; it ends at its terminator or at 32 bytes.
    std::string face = r.bytes(std::min<std::size_t>(r.remaining(), 32));
    face.resize(std::min(face.find('\0'), face.size()));
    f.face = std::move(face);
    return f;
}

std::optional<wmf::TextOut> textOut(Reader& r) {
    const std::uint16_t length = r.u16();
    wmf::TextOut t;
    t.text = r.bytes(length);
    r.skip(length % 2);  // padding to a whole word
    t.position = reversedPoint(r);
    if (r.failed()) return std::nullopt;
    return t;
}

// One record's parameters, or nothing when the kind is unknown or the record is broken.
std::optional<MetafileRecord> decode(std::uint16_t function, std::span<const std::byte> params) {
    Reader r(params);
    std::optional<MetafileRecord> out;
    switch (function) {
        case fn::setWindowOrg:
            out = wmf::SetWindowOrg{reversedPoint(r)};
            break;
        case fn::setWindowExt:
            out = wmf::SetWindowExt{reversedPoint(r)};
            break;
        case fn::setBkMode:
            out = wmf::SetBkMode{r.u16()};
            break;
        case fn::setTextAlign:
            out = wmf::SetTextAlign{r.u16()};
            break;
        case fn::setTextColor:
            out = wmf::SetTextColor{color(r)};
            break;
        case fn::createPenIndirect: {
            wmf::CreatePen pen;
            pen.style = r.u16();
            pen.width = r.s16();
            r.s16();  // the unused y of the width
            pen.color = color(r);
            out = pen;
            break;
        }
        case fn::createBrushIndirect: {
            wmf::CreateBrush brush;
            brush.style = r.u16();
            brush.color = color(r);
            brush.hatch = r.u16();
            out = brush;
            break;
        }
        case fn::createFontIndirect:
            out = font(r);
            break;
        case fn::selectObject:
            out = wmf::SelectObject{r.u16()};
            break;
        case fn::deleteObject:
            out = wmf::DeleteObject{r.u16()};
            break;
        case fn::rectangle:
            out = wmf::Rectangle{box(r)};
            break;
        case fn::ellipse:
            out = wmf::Ellipse{box(r)};
            break;
        case fn::polyline:
            if (auto pts = points(r)) out = wmf::Polyline{std::move(*pts)};
            break;
        case fn::polygon:
            if (auto pts = points(r)) out = wmf::Polygon{std::move(*pts)};
            break;
        case fn::textOut:
            if (auto t = textOut(r)) out = std::move(*t);
            break;
        default:
            break;
    }
    if (r.failed()) return std::nullopt;
    return out;
}

}  // namespace

std::optional<Metafile> parseMetafile(std::span<const std::byte> data) {
    Metafile mf;
    Reader head(data);
    std::size_t start = 0;
    if (head.u32() == placeableKey) {
        head.u16();  // handle, unused in a file
        wmf::Box b;
        b.left = head.s16();
        b.top = head.s16();
        b.right = head.s16();
        b.bottom = head.s16();
        mf.unitsPerInch = head.u16();
        head.u32();  // reserved
        head.u16();  // checksum: a wrong one is no reason to show less
        if (head.failed()) return std::nullopt;
        mf.bounds = b;
        start = placeableSize;
    } else {
        head = Reader(data);
    }

    const std::uint16_t type = head.u16();
    const std::uint16_t words = head.u16();
    const std::uint16_t version = head.u16();
    head.u32();  // file size: the data's own end is what counts
    mf.objectCount = head.u16();
    head.u32();  // largest record
    head.u16();  // parameters, unused
    if (head.failed() || (type != 1 && type != 2) || words != headerSize / 2 ||
        (version != 0x0100 && version != 0x0300)) {
        return std::nullopt;
    }

    std::size_t pos = start + headerSize;
    while (data.size() - pos >= recordHeaderSize) {
        Reader rec(data.subspan(pos, recordHeaderSize));
        const std::uint64_t size = std::uint64_t{rec.u32()} * 2;
        const std::uint16_t function = rec.u16();
        // A size below the record's own header cannot be stepped over; one beyond the data
        // means the file was cut. Either way the records so far are all there is.
        if (size < recordHeaderSize || size > data.size() - pos) break;
        if (function == fn::eof) {
            mf.complete = true;
            break;
        }
        const auto params =
            data.subspan(pos + recordHeaderSize, static_cast<std::size_t>(size) - recordHeaderSize);
        if (auto record = decode(function, params)) {
            mf.records.push_back(std::move(*record));
        } else {
            ++mf.skipped;
        }
        pos += static_cast<std::size_t>(size);
    }
    return mf;
}

}  // namespace tornavik::qt
