/*
 * Composes the splash picture as a list of metafile records in a single WmfWriter. The window is
 * set first, then the abacus is drawn on the left, the bit cells and their signal on the right,
 * and the text in the middle. Shapes drawn later cover earlier ones, so the order of calls within
 * each part matters. Each part destroys the objects it created, which lets the next one reuse
 * their table slots.
 */
#include "splash_picture.h"

#include <array>
#include <cstdint>

#include "wmf_writer.h"

namespace tornavik::resources {
namespace {

constexpr std::int16_t width = 1780;
constexpr std::int16_t height = 280;

// At 1780 units across, 640 units an inch make the natural width about that of the image
// area on a 96-dpi screen.
constexpr std::uint16_t unitsPerInch = 640;

// Works from back to front: the filled frame, the rods across it, then the beads over the rods.
void abacus(WmfWriter& w) {
    const auto framePen = w.createPen(WmfWriter::penSolid, 14, {128, 64, 0});
    const auto frameFill = w.createBrush(WmfWriter::brushSolid, {255, 248, 220});
    w.select(framePen);
    w.select(frameFill);
    w.rectangle(30, 30, 250, 250);

    const auto rodPen = w.createPen(WmfWriter::penSolid, 6, {96, 96, 96});
    w.select(rodPen);
    constexpr std::array<std::int16_t, 3> rods{85, 140, 195};
    for (std::int16_t y : rods)
        w.polyline({{38, y}, {242, y}});

    // Beads in three colours, pushed to the left: 3, 1 and 2 of them.
    const auto noPen = w.createPen(WmfWriter::penNull, 0, {});
    // With a null pen the beads have no outline, only their fill.
    w.select(noPen);
    // The bead counts, colours and rod heights belong together by index, so a new row needs an
    // entry in all three arrays.
    constexpr std::array<int, 3> counts{3, 1, 2};
    constexpr std::array<WmfColor, 3> colours{{{200, 40, 40}, {40, 150, 60}, {40, 90, 200}}};
    for (std::size_t row = 0; row < rods.size(); ++row) {
        const auto bead = w.createBrush(WmfWriter::brushSolid, colours[row]);
        w.select(bead);
        for (int i = 0; i < counts[row]; ++i) {
            // Beads are 36 wide at a step of 38, leaving a gap of 2. The third one on the top rod
            // spans 120 to 156, and the rest of the rod stays bare.
            const auto left = static_cast<std::int16_t>(44 + 38 * i);
            w.ellipse(left, static_cast<std::int16_t>(rods[row] - 20),
                      static_cast<std::int16_t>(left + 36),
                      static_cast<std::int16_t>(rods[row] + 20));
        }
        w.select(frameFill);  // a selected object is not deleted
        w.destroy(bead);
    }
    w.destroy(noPen);
    w.destroy(rodPen);
    w.destroy(framePen);
    w.destroy(frameFill);
}

void bits(WmfWriter& w) {
    // The cells of 1011, lit where the bit is set.
    const auto cellPen = w.createPen(WmfWriter::penSolid, 4, {40, 40, 40});
    const auto lit = w.createBrush(WmfWriter::brushSolid, {255, 160, 0});
    const auto unlit = w.createBrush(WmfWriter::brushSolid, {255, 255, 255});
    w.select(cellPen);
    constexpr std::array<bool, 4> pattern{true, false, true, true};
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Cells are 44 wide at a step of 52, the same step the signal below uses for a bit. The
        // second cell starts at 1586, where the signal falls.
        const auto left = static_cast<std::int16_t>(1534 + 52 * i);
        w.select(pattern[i] ? lit : unlit);
        w.rectangle(left, 40, static_cast<std::int16_t>(left + 44), 84);
    }

    // The same bits as a signal over a shaded area.
    const std::vector<WmfPoint> signal{{1534, 140}, {1586, 140}, {1586, 210},
                                       {1638, 210}, {1638, 140}, {1742, 140}};
    // The signal is at 140 for a set bit and at 210 for a clear one. Two more corners at 240 take
    // it down to a base line, and the polygon closes itself back to the start.
    std::vector<WmfPoint> area = signal;
    area.push_back({1742, 240});
    area.push_back({1534, 240});
    const auto noPen = w.createPen(WmfWriter::penNull, 0, {});
    const auto shade = w.createBrush(WmfWriter::brushSolid, {200, 225, 255});
    w.select(noPen);
    w.select(shade);
    w.polygon(area);
    const auto signalPen = w.createPen(WmfWriter::penSolid, 8, {20, 60, 160});
    w.select(signalPen);
    // Drawn after the shading and as an open line, so the stroke follows only the signal and not
    // the sides or base of the area.
    w.polyline(signal);

    // Selecting another pen and brush releases signalPen and shade before they are destroyed.
    w.select(cellPen);
    w.select(unlit);
    for (auto object : {signalPen, shade, noPen, lit})
        w.destroy(object);
    w.destroy(cellPen);
    w.destroy(unlit);
}

void credits(WmfWriter& w) {
    // Keeps the text from painting a filled box behind its letters.
    w.setBkMode(WmfWriter::transparent);
    w.setTextAlign(WmfWriter::alignCentreTop);
    const auto title = w.createFont({-120, 700, false, "Arial"});
    const auto credit = w.createFont({-84, 400, false, "Arial"});
    w.select(title);
    w.setTextColor({0, 0, 128});
    // With centred alignment x is the middle of the line, so half the width centres it whatever
    // its length.
    w.textOut(width / 2, 28, splashTitle);
    w.select(credit);
    w.setTextColor({64, 64, 64});
    w.textOut(width / 2, 165, splashCredit);
    w.destroy(title);
    w.destroy(credit);
}

}  // namespace

std::vector<std::byte> drawSplashPicture() {
    WmfWriter w;
    w.setWindowOrg(0, 0);
    w.setWindowExt(width, height);
    abacus(w);
    bits(w);
    credits(w);
    // The natural size is 1780 / 640 by 280 / 640 inches, which is 267 by 42 pixels at 96 dpi.
    return w.finish(0, 0, width, height, unitsPerInch);
}

}  // namespace tornavik::resources
