// The metafile parser on our own splash picture and on broken files, and the player
// drawing into images.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "platform/qt/metafile.h"
#include "platform/qt/metafile_parse.h"
#include "resources/resources.h"

namespace {

using tornavik::qt::Metafile;
using tornavik::qt::parseMetafile;
using tornavik::qt::playMetafile;
namespace wmf = tornavik::qt::wmf;

// Builds metafiles word by word in memory, damages some of them on purpose, and checks what
// parseMetafile reads and what playMetafile paints. file() turns a list of Rec into bytes and
// fills in the size fields and the checksum, unless a Rec or FileOptions asks for something else.
// splash() hands out a fresh copy of the picture, so a test may alter it. The parsing tests look
// at the records, the skipped count and the complete flag. The playing tests paint onto a
// transparent image from blank(), so each pixel that is no longer transparent was drawn by the
// player. brokenCases() serves both groups.
std::vector<std::byte> splash() {
    const auto s = tornavik::resources::splashMetafile();
    return {s.begin(), s.end()};
}

// --- Hand-made files -----------------------------------------------------------------

constexpr std::uint16_t setWindowOrg = 0x020B, setWindowExt = 0x020C, createPen = 0x02FA,
                        createBrush = 0x02FC, createFont = 0x02FB, selectObject = 0x012D,
                        deleteObject = 0x01F0, rectangle = 0x041B, polyline = 0x0325,
                        textOut = 0x0521;

// One record before it is written out. Sizes count 16-bit words and include the two words of the
// size itself and the function word, so a rectangle with its four parameters has size 7. file()
// writes the parameters in full even when sizeWords is set, so a false size disagrees with the
// words that really follow.
struct Rec {
    std::uint16_t function;
    std::vector<std::uint16_t> params;
    std::optional<std::uint32_t> sizeWords;  // a lie about the record's size, if set
};

// Words are unsigned, so a negative coordinate or height keeps its two's complement bits: w(-2) is
// 0xFFFE.
std::uint16_t w(int v) {
    return static_cast<std::uint16_t>(v);
}

// Colour references as two words: red and green, then blue and a reserved byte.
std::vector<std::uint16_t> colour(int r, int g, int b) {
    // The shift binds tighter than the or, so colour(255, 160, 0) gives 0xA0FF and 0x0000.
    return {w(r | g << 8), w(b)};
}

// The first vector is taken by value, so the caller's copy stays unchanged and calls can be
// nested.
std::vector<std::uint16_t> cat(std::vector<std::uint16_t> a, const std::vector<std::uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The defaults give a file with both headers and an end record. The value of objects is only what
// the header declares; nothing here compares it with the objects the records create.
struct FileOptions {
    bool placeable = true;
    bool end = true;
    std::uint16_t objects = 4;
};

// Collects the whole file as words first, because the total size is known only after the last
// record, then patches that size in and splits the words into bytes.
std::vector<std::byte> file(const std::vector<Rec>& records, FileOptions opt = {}) {
    std::vector<std::uint16_t> words;
    if (opt.placeable) {
        // The placeable header starts with its 32-bit key, low word first. The box runs from 0,0
        // to 100,100, with 96 units to the inch.
        words = {0xCDD7, 0x9AC6, 0, 0, 0, 100, 100, 96, 0, 0};
        std::uint16_t sum = 0;
        for (auto v : words)
            sum ^= v;
        // The checksum is the exclusive or of the ten words before it. With it the placeable
        // header is 11 words or 22 bytes long, the offset that brokenCases() builds on.
        words.push_back(sum);
    }
    // Where the standard header begins: 11 with a placeable header, 0 without. The size patched in
    // below is counted from here.
    const std::size_t header = words.size();
    words.insert(words.end(), {1, 9, 0x0300, 0, 0, opt.objects, 0, 0, 0});
    auto put32 = [&](std::uint32_t v) {
        words.push_back(w(v & 0xFFFF));
        words.push_back(w(v >> 16));
    };
    std::vector<Rec> all = records;
    // The end record has function 0 and no parameters, so it is three words long.
    if (opt.end) all.push_back({0, {}, {}});
    for (const Rec& r : all) {
        put32(r.sizeWords.value_or(static_cast<std::uint32_t>(3 + r.params.size())));
        words.push_back(r.function);
        words.insert(words.end(), r.params.begin(), r.params.end());
    }
    // The total covers the nine header words and the records but not the placeable header. For one
    // rectangle and the end record it is 9 + 7 + 3 = 19.
    const auto total = static_cast<std::uint32_t>(words.size() - header);
    words[header + 3] = w(total & 0xFFFF);
    words[header + 4] = w(total >> 16);
    std::vector<std::byte> bytes;
    for (auto v : words) {
        // Low byte first, written out by hand, so the bytes come out the same whatever the byte
        // order of the machine.
        bytes.push_back(static_cast<std::byte>(v & 0xFF));
        bytes.push_back(static_cast<std::byte>(v >> 8));
    }
    return bytes;
}

// Rectangle parameters are stored in reverse: bottom, right, top, left. This one covers the whole
// box of the placeable header.
const Rec aRectangle{rectangle, {100, 100, 0, 0}, {}};

// --- Parsing -------------------------------------------------------------------------

TEST(ParseMetafile, SplashPictureHasItsDrawingAndBothCreditLines) {
    const auto mf = parseMetafile(splash());
    ASSERT_TRUE(mf);
    EXPECT_TRUE(mf->complete);
    EXPECT_EQ(mf->skipped, 0u);
    ASSERT_TRUE(mf->bounds);
    EXPECT_EQ(*mf->bounds, (wmf::Box{0, 0, 1780, 280}));

    // Holds the variant index of each record. As a set it counts a kind once, so its size reaches
    // the number of alternatives only if each of them occurs.
    std::set<std::size_t> kinds;
    std::vector<std::string> texts, faces;
    for (const auto& r : mf->records) {
        kinds.insert(r.index());
        if (auto* t = std::get_if<wmf::TextOut>(&r)) texts.push_back(t->text);
        if (auto* f = std::get_if<wmf::CreateFont>(&r)) faces.push_back(f->face);
    }
    // Every record kind the parser knows occurs in our picture.
    EXPECT_EQ(kinds.size(), std::variant_size_v<tornavik::qt::MetafileRecord>);
    // The literal is split after \xFC because b and e are hexadecimal digits too and would
    // otherwise be read as part of the escape. The parser is expected to leave the text in its
    // single-byte encoding.
    EXPECT_EQ(texts, (std::vector<std::string>{"Zahlensysteme \xFC"
                                               "ben",
                                               "in den Basen 2 bis 16"}));
    EXPECT_EQ(faces, (std::vector<std::string>{"Arial", "Arial"}));

    // The window extent is the second record and has to match the size of the bounds checked
    // above.
    const auto* ext = std::get_if<wmf::SetWindowExt>(&mf->records.at(1));
    ASSERT_TRUE(ext);
    EXPECT_EQ(ext->extent, (wmf::Point{1780, 280}));
}

// The generator and the player must agree on the object table: every selection and
// deletion names a live object, and the table never needs more slots than declared.
TEST(ParseMetafile, SplashPictureKeepsItsObjectTableInOrder) {
    const auto mf = parseMetafile(splash());
    ASSERT_TRUE(mf);
    // Replays only the bookkeeping of the object table: one flag for each declared slot, set while
    // an object lives in it.
    std::vector<bool> live(mf->objectCount, false);
    for (const auto& r : mf->records) {
        if (std::holds_alternative<wmf::CreatePen>(r) ||
            std::holds_alternative<wmf::CreateBrush>(r) ||
            std::holds_alternative<wmf::CreateFont>(r)) {
            // A new object takes the lowest free slot, the rule the player is tested for further
            // down. Any other rule here would make the indices of later selections and deletions
            // point at the wrong objects.
            auto slot = std::find(live.begin(), live.end(), false);
            ASSERT_NE(slot, live.end()) << "object table too small";
            *slot = true;
        } else if (auto* s = std::get_if<wmf::SelectObject>(&r)) {
            // Has to stop the test, not just fail, because the next line uses the index on the
            // vector unchecked.
            ASSERT_LT(s->index, live.size());
            EXPECT_TRUE(live[s->index]) << "selects free slot " << s->index;
        } else if (auto* d = std::get_if<wmf::DeleteObject>(&r)) {
            ASSERT_LT(d->index, live.size());
            EXPECT_TRUE(live[d->index]) << "deletes free slot " << d->index;
            live[d->index] = false;
        }
    }
    EXPECT_EQ(std::count(live.begin(), live.end(), true), 0) << "objects left behind";
}

// One damaged file and what the parser should report for it. The last three fields matter only
// where parses is true, so rows for rejected files leave them out.
struct BrokenCase {
    const char* name;
    std::vector<std::byte> data;
    bool parses;
    std::size_t records = 0;
    std::size_t skipped = 0;
    bool complete = false;
};

std::vector<BrokenCase> brokenCases() {
    auto wrongHeaderSize = file({aRectangle});
    // Offset 22 skips the placeable header; two bytes on is the low byte of the header size, which
    // turns from 9 into 10.
    wrongHeaderSize[22 + 2] = std::byte{10};
    auto wrongVersion = file({aRectangle});
    auto cutRectangle = file({aRectangle}, {.end = false});  // its last word beyond the data
    // Two bytes are one word, so the record's size now claims exactly one word more than the data
    // holds. This needs the file without an end record, or the cut would hit that instead.
    cutRectangle.resize(cutRectangle.size() - 2);
    // The version 0x0300 is stored low byte first, so byte 5 is its high byte and the version
    // becomes 0x0500.
    wrongVersion[22 + 5] = std::byte{0x05};
    const auto whole = splash();
    // The expected result depends on where the damage sits. A spoilt header gives nothing at all.
    // A record size below three words, or one reaching past the data, leaves no way to find the
    // next record, so reading stops there and complete stays false. A sound size around unusable
    // parameters costs only that record: it is counted as skipped, and the rectangle after it is
    // still read.
    return {
        {"empty", {}, false},
        {"placeable header alone", {whole.begin(), whole.begin() + 22}, false},
        {"header cut short", {whole.begin(), whole.begin() + 30}, false},
        {"wrong header size", wrongHeaderSize, false},
        {"unknown version", wrongVersion, false},
        {"no records and no end", file({}, {.end = false}), true, 0, 0, false},
        {"no placeable header", file({aRectangle}, {.placeable = false}), true, 1, 0, true},
        {"record of size zero", file({aRectangle, {rectangle, {1, 2, 3, 4}, 0}}), true, 1, 0,
         false},
        {"record of size two", file({{rectangle, {1, 2, 3, 4}, 2}, aRectangle}), true, 0, 0, false},
        {"record larger than the file", file({aRectangle, {rectangle, {1, 2, 3, 4}, 0xFFFFFFFF}}),
         true, 1, 0, false},
        {"record one word past the end", cutRectangle, true, 0, 0, false},
        {"huge point count", file({{polyline, {30000, 1, 1, 2, 2}, {}}, aRectangle}), true, 1, 1,
         true},
        {"negative point count", file({{polyline, {w(-2), 1, 1, 2, 2}, {}}, aRectangle}), true, 1,
         1, true},
        {"text longer than its record", file({{textOut, {1000, w('a' | 'b' << 8), 0, 0}, {}}}),
         true, 0, 1, true},
        {"text without its position", file({{textOut, {2, w('a' | 'b' << 8)}, {}}}), true, 0, 1,
         true},
        {"rectangle short of parameters", file({{rectangle, {5, 5}, {}}, aRectangle}), true, 1, 1,
         true},
        {"font cut inside its fixed part", file({{createFont, {w(-12), 0, 0, 0, 400}, {}}}), true,
         0, 1, true},
        {"unknown record", file({{0x0626, {1, 2, 3}, {}}, aRectangle}), true, 1, 1, true},
    };
}

// The presence of a result is asserted first, since the counts can be read only from a parsed
// file.
TEST(ParseMetafile, BrokenFilesGiveWhatCanBeRead) {
    const auto cases = brokenCases();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mf = parseMetafile(c.data);
        ASSERT_EQ(mf.has_value(), c.parses);
        if (!mf) continue;
        EXPECT_EQ(mf->records.size(), c.records);
        EXPECT_EQ(mf->skipped, c.skipped);
        EXPECT_EQ(mf->complete, c.complete);
    }
}

// The first face has bytes after its terminator, which must not appear in the name. The second
// fills its record to the last byte without a terminator, so only the record's size ends it.
TEST(ParseMetafile, FontFaceEndsAtItsTerminatorOrTheRecord) {
    // Height, width, escapement, orientation, weight, then eight bytes of flags.
    const std::vector<std::uint16_t> fixed{w(-20), 0, 0, 0, 700, 0x0001, 0, 0, 0};
    const auto face = [](const std::string& s) {
        std::vector<std::uint16_t> words;
        for (std::size_t i = 0; i < s.size(); i += 2) {
            const auto lo = static_cast<unsigned char>(s[i]);
            // An odd length is padded with a zero byte, which would act as a terminator. Both
            // names used here have an even number of bytes, so none is added.
            const auto hi = i + 1 < s.size() ? static_cast<unsigned char>(s[i + 1]) : 0;
            words.push_back(w(lo | hi << 8));
        }
        return words;
    };
    // The explicit length 8 keeps the zero byte and the two letters behind it; without it the
    // string would end at Arial.
    const auto mf =
        parseMetafile(file({{createFont, cat(fixed, face(std::string("Arial\0xy", 8))), {}},
                            {createFont, cat(fixed, face("Verd")), {}}}));
    ASSERT_TRUE(mf);
    ASSERT_EQ(mf->records.size(), 2u);
    const auto& first = std::get<wmf::CreateFont>(mf->records[0]);
    EXPECT_EQ(first.face, "Arial");
    EXPECT_EQ(first.height, -20);
    EXPECT_EQ(first.weight, 700);
    EXPECT_TRUE(first.italic);
    EXPECT_FALSE(first.underline);
    EXPECT_EQ(std::get<wmf::CreateFont>(mf->records[1]).face, "Verd");
}

// Every cut of the real file: records only ever add up, the end only at the very end.
// Played too, so the sanitizers watch the player on each of them.
TEST(ParseMetafile, EveryTruncationParsesAPrefix) {
    const auto whole = splash();
    QImage image(60, 20, QImage::Format_ARGB32);
    std::size_t previous = 0;
    for (std::size_t n = 0; n <= whole.size(); ++n) {
        const std::span<const std::byte> cut(whole.data(), n);
        const auto mf = parseMetafile(cut);
        // 40 is the 22 bytes of the placeable header plus the 18 of the standard one. From there
        // on a file parses, if need be with no records.
        ASSERT_EQ(mf.has_value(), n >= 40) << n;
        if (!mf) continue;
        EXPECT_GE(mf->records.size(), previous) << n;
        EXPECT_EQ(mf->complete, n == whole.size()) << n;
        // A record cut off by the end of the data stops the reading and doesn't count as skipped.
        EXPECT_EQ(mf->skipped, 0u) << n;
        previous = mf->records.size();
        QPainter painter(&image);
        playMetafile(painter, QRectF(0, 0, 60, 20), cut);
    }
}

// Sets each byte in turn to three values, starting from an intact copy each time, so exactly one
// byte is replaced per run. What is read or drawn is left open; the test is that parser and player
// return.
TEST(ParseMetafile, CorruptBytesNeverBreakTheReader) {
    const auto whole = splash();
    QImage image(60, 20, QImage::Format_ARGB32);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        for (std::byte v : {std::byte{0x00}, std::byte{0x7F}, std::byte{0xFF}}) {
            auto data = whole;
            data[i] = v;
            const auto mf = parseMetafile(data);
            // Below offset 40 the changed byte lies in one of the headers, where both a result and
            // a refusal are acceptable.
            if (i >= 40) {
                EXPECT_TRUE(mf.has_value()) << i;  // the headers are intact
            }
            QPainter painter(&image);
            playMetafile(painter, QRectF(0, 0, 60, 20), data);
        }
    }
}

// --- Playing -------------------------------------------------------------------------

struct Drawn {
    // Starts as a null rectangle, which the union in drawnPixels() ignores, so it stays null if
    // nothing was drawn.
    QRect bounds;  // of every pixel drawn
    int inside = 0;
    int outside = 0;
};

// Counts pixels by alpha alone, so even a faint antialiased edge outside the target shows up. It
// relies on an image that was cleared to transparent, as blank() does.
Drawn drawnPixels(const QImage& image, const QRect& target) {
    Drawn d;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) == 0) continue;
            ++(target.contains(x, y) ? d.inside : d.outside);
            d.bounds |= QRect(x, y, 1, 1);
        }
    }
    return d;
}

QImage blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    return image;
}

// Adds up the differences of the three channels and asks for less than 60: 210, 50, 30 is 30 away
// from 200, 40, 40 and passes. Full opacity is required, which keeps the transparent background
// from matching a dark colour.
bool near(QRgb p, int r, int g, int b) {
    return qAlpha(p) == 255 &&
           std::abs(qRed(p) - r) + std::abs(qGreen(p) - g) + std::abs(qBlue(p) - b) < 60;
}

TEST(PlayMetafile, SplashPictureFillsItsTargetAndNothingElse) {
    // The image area of the splash at a typical conversion of its dialogue units.
    const QRect target(40, 30, 267, 42);
    // The image is larger than the target on all sides, so that drawing beyond it would be seen.
    // The block below ends the painter before the pixels are read.
    QImage image = blank(360, 110);
    {
        QPainter painter(&image);
        const QPen before(Qt::green, 3);
        painter.setPen(before);
        playMetafile(painter, target, splash());
        // The caller's painter is as it left it.
        EXPECT_EQ(painter.pen(), before);
        EXPECT_FALSE(painter.hasClipping());
        EXPECT_TRUE(painter.transform().isIdentity());
    }
    const Drawn d = drawnPixels(image, target);
    EXPECT_EQ(d.outside, 0);
    // A tenth of the 267 by 42 pixels is 1121. The edges may fall short by 13 pixels across and 8
    // down, which leaves room for a margin in the picture.
    EXPECT_GT(d.inside, target.width() * target.height() / 10);
    EXPECT_LE(d.bounds.left(), target.left() + target.width() / 20);
    EXPECT_GE(d.bounds.right(), target.right() - target.width() / 20);
    EXPECT_LE(d.bounds.top(), target.top() + target.height() / 5);
    EXPECT_GE(d.bounds.bottom(), target.bottom() - target.height() / 5);

    // Where each part lands: the red beads of the abacus at the left, the dark blue title
    // around the middle, the orange bit cells at the right.
    int red = 0, redRight = 0, orange = 0, orangeLeft = 0, title = 0;
    long titleX = 0;
    for (int y = target.top(); y <= target.bottom(); ++y) {
        for (int x = target.left(); x <= target.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            // The position across the target, from 0 at the left edge to just under 1, so the
            // limits below don't depend on the target's width.
            const double at = double(x - target.left()) / target.width();
            if (near(p, 200, 40, 40)) {
                ++red;
                // Adds one for each red pixel beyond the left fifth. With this target that begins
                // at x = 94, where 54 / 267 first exceeds 0.2.
                redRight += at > 0.2;
            }
            if (near(p, 255, 160, 0)) {
                ++orange;
                orangeLeft += at < 0.8;
            }
            if (near(p, 0, 0, 128)) {
                ++title;
                titleX += x;
            }
        }
    }
    EXPECT_GT(red, 10);
    EXPECT_EQ(redRight, 0);
    EXPECT_GT(orange, 10);
    EXPECT_EQ(orangeLeft, 0);
    ASSERT_GT(title, 10) << "no title text drawn";
    // The mean x of the title's pixels has to lie within about 13 pixels of the centre at 173. The
    // assertion before it also keeps the division from having a zero divisor.
    EXPECT_NEAR(double(titleX) / title, target.center().x(), target.width() * 0.05);
}

TEST(PlayMetafile, LogicalWindowMapsOntoTheTarget) {
    // The window spans x from 50 to 250 and y from 50 to 150. On a target of 50 by 30 that scales
    // by 0.25 and 0.3, so the corner 250,150 lands at 20 + 50 = 70 and 10 + 30 = 40, and the last
    // pixel filled is 69,39. Pen style 5 draws no outline, which leaves the brush's red alone.
    const auto redSquare = file({{setWindowOrg, {50, 50}, {}},    // y, x
                                 {setWindowExt, {100, 200}, {}},  // height, width
                                 {createPen, cat({5, 0, 0}, colour(0, 0, 0)), {}},
                                 {createBrush, cat(cat({0}, colour(255, 0, 0)), {0}), {}},
                                 {selectObject, {0}, {}},
                                 {selectObject, {1}, {}},
                                 {rectangle, {150, 250, 50, 50}, {}}});  // the whole window
    const QRect target(20, 10, 50, 30);
    QImage image = blank(100, 60);
    {
        QPainter painter(&image);
        playMetafile(painter, target, redSquare);
    }
    const Drawn d = drawnPixels(image, target);
    EXPECT_EQ(d.outside, 0);
    // An exact count: one row or column lost or added by rounding would fail here.
    EXPECT_EQ(d.inside, 50 * 30);
    EXPECT_EQ(image.pixel(20, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(69, 39), qRgb(255, 0, 0));
}

// The window is as large as the target, so logical units are pixels. The left half is painted
// after the blue brush was refused, the right half after slot 1 was freed and filled again, so
// each colour shows which brush was selected at that moment.
TEST(PlayMetafile, ObjectsTakeTheLowestFreeSlotAndAFullTableDropsThem) {
    const auto brush = [](int r, int g, int b) {
        return Rec{createBrush, cat(cat({0}, colour(r, g, b)), {0}), {}};
    };
    const Rec noPen{createPen, cat({5, 0, 0}, colour(0, 0, 0)), {}};
    const auto picture = file({{setWindowExt, {10, 20}, {}},
                               noPen,  // slot 0
                               {selectObject, {0}, {}},
                               brush(255, 0, 0),  // slot 1
                               {selectObject, {1}, {}},
                               brush(0, 0, 255),         // table full: dropped
                               {selectObject, {2}, {}},  // nothing there: red stays
                               {rectangle, {10, 10, 0, 0}, {}},
                               {deleteObject, {1}, {}},
                               brush(0, 255, 0),  // slot 1 again
                               {selectObject, {1}, {}},
                               {rectangle, {10, 20, 0, 10}, {}}},
                              {.objects = 2});
    QImage image = blank(20, 10);
    {
        QPainter painter(&image);
        playMetafile(painter, QRectF(0, 0, 20, 10), picture);
    }
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 0, 0));
    EXPECT_EQ(image.pixel(15, 5), qRgb(0, 255, 0));
}

// Everything is painted into the same image with the same painter, so state left behind by one
// file would affect the next. Files that don't parse go through the player as well.
TEST(PlayMetafile, BrokenFilesDrawWhatTheyCanInsideTheTarget) {
    QImage image = blank(120, 60);
    const QRect target(10, 10, 100, 40);
    {
        QPainter painter(&image);
        for (const auto& c : brokenCases())
            playMetafile(painter, target, c.data);
        // Far-flung coordinates, a huge font and a huge pen stay inside the target too.
        playMetafile(painter, target,
                     file({{createPen, cat({0, 30000, 0}, colour(0, 0, 0)), {}},
                           {createFont, {w(-32000), 0, 0, 0, 400, 0, 0, 0, 0}, {}},
                           {selectObject, {0}, {}},
                           {selectObject, {1}, {}},
                           {polyline, {2, w(-32768), w(-32768), 32767, 32767}, {}},
                           {textOut, {1, w('X'), 50, 50}, {}}},
                          {.objects = 65535}));
    }
    const Drawn d = drawnPixels(image, target);
    EXPECT_EQ(d.outside, 0);
    EXPECT_GT(d.inside, 0);
}

}  // namespace

int main(int argc, char** argv) {
    // Text needs a GUI application; no display is needed to paint into images.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt chooses its platform when the application is constructed, so the variable has to be set
    // before this. A platform already named in the environment is kept. The object lives until the
    // tests have returned, as fonts depend on it.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
