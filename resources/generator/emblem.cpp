#include "emblem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace tornavik::resources {
namespace {

struct Vec {
    double x = 0, y = 0;
};

struct Segment {
    Vec a, b;
};

// Colour with premultiplied alpha while layers are composed.
struct Paint {
    double r = 0, g = 0, b = 0, a = 0;
};

Paint over(const Paint& top, const Paint& below) {
    const double k = 1.0 - top.a;
    return {top.r + below.r * k, top.g + below.g * k, top.b + below.b * k, top.a + below.a * k};
}

Paint solid(int r, int g, int b, double coverage) {
    return {r / 255.0 * coverage, g / 255.0 * coverage, b / 255.0 * coverage, coverage};
}

// Coverage of a pixel by a shape from the signed distance of its centre (in pixels,
// negative inside): a one-pixel ramp gives smooth edges without supersampling.
double coverage(double signedDistance) {
    return std::clamp(0.5 - signedDistance, 0.0, 1.0);
}

double distanceToSegment(Vec p, const Segment& s) {
    const double dx = s.b.x - s.a.x, dy = s.b.y - s.a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - s.a.x) * dx + (p.y - s.a.y) * dy) / len2 : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (s.a.x + t * dx), p.y - (s.a.y + t * dy));
}

// Signed distance to a rounded square centred at c with half side h and corner radius r.
double roundedSquare(Vec p, Vec c, double h, double r) {
    const double qx = std::abs(p.x - c.x) - (h - r);
    const double qy = std::abs(p.y - c.y) - (h - r);
    const double outside = std::hypot(std::max(qx, 0.0), std::max(qy, 0.0));
    return outside + std::min(std::max(qx, qy), 0.0) - r;
}

// Centre lines of a glyph in a unit cell (x to the right, y down), before insetting.
std::vector<Segment> glyph(char c) {
    std::vector<Segment> lines;
    switch (c) {
        case '0': {
            constexpr int steps = 32;
            for (int i = 0; i < steps; ++i) {
                const double a0 = 2 * std::numbers::pi * i / steps;
                const double a1 = 2 * std::numbers::pi * (i + 1) / steps;
                lines.push_back({{0.5 + 0.5 * std::cos(a0), 0.5 + 0.5 * std::sin(a0)},
                                 {0.5 + 0.5 * std::cos(a1), 0.5 + 0.5 * std::sin(a1)}});
            }
            break;
        }
        case '1':
            lines.push_back({{0.6, 0.0}, {0.6, 1.0}});
            lines.push_back({{0.6, 0.0}, {0.15, 0.3}});
            break;
        case 'F':
            lines.push_back({{0.1, 0.0}, {0.1, 1.0}});
            lines.push_back({{0.1, 0.0}, {0.95, 0.0}});
            lines.push_back({{0.1, 0.47}, {0.75, 0.47}});
            break;
        default:
            throw std::invalid_argument("emblem glyph");
    }
    return lines;
}

// A row of glyphs placed in pixel space, stroke centre lines inset so that the strokes
// stay inside their cells.
std::vector<Segment> placeRow(const char* text, double left, double top, double cellWidth,
                              double cellHeight, double gap, double stroke) {
    std::vector<Segment> out;
    for (int i = 0; text[i] != '\0'; ++i) {
        const double x0 = left + i * (cellWidth + gap) + stroke / 2;
        const double y0 = top + stroke / 2;
        const double w = cellWidth - stroke, h = cellHeight - stroke;
        for (const Segment& s : glyph(text[i])) {
            out.push_back({{x0 + s.a.x * w, y0 + s.a.y * h}, {x0 + s.b.x * w, y0 + s.b.y * h}});
        }
    }
    return out;
}

double strokeDistance(Vec p, const std::vector<Segment>& lines, double stroke) {
    double d = 1e9;
    for (const Segment& s : lines)
        d = std::min(d, distanceToSegment(p, s));
    return d - stroke / 2;
}

std::uint8_t toByte(double v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

}  // namespace

Image drawEmblem(int size) {
    if (size < 8) throw std::invalid_argument("emblem size");
    const double s = size;
    const Vec centre{s / 2, s / 2};
    const double half = s * 0.47;
    const double radius = s * 0.18;
    const double border = std::max(1.0, s * 0.04);

    // Small icons get relatively thicker strokes so the digits survive at 16 pixels.
    const double stroke = std::max(s * 0.085, 1.3);
    const double cellW = s * 0.27, cellH = s * 0.31, gap = s * 0.08;
    const double rowLeft = (s - (2 * cellW + gap)) / 2;
    const auto upper = placeRow("01", rowLeft, s * 0.14, cellW, cellH, gap, stroke);
    const auto lower = placeRow("FF", rowLeft, s * 0.55, cellW, cellH, gap, stroke);

    Image image{size, size, std::vector<Rgba>(static_cast<std::size_t>(size * size))};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const Vec p{x + 0.5, y + 0.5};
            const double tile = roundedSquare(p, centre, half, radius);
            const double t = p.y / s;  // top-to-bottom gradient
            Paint px = solid(static_cast<int>(std::lround(40 - 22 * t)),
                             static_cast<int>(std::lround(96 - 50 * t)),
                             static_cast<int>(std::lround(178 - 80 * t)), coverage(tile));
            // A lighter rim inside the tile's edge.
            const double rim = std::abs(tile + border / 2) - border / 2;
            px = over(solid(120, 170, 240, coverage(rim) * coverage(tile)), px);
            px = over(solid(255, 255, 255, coverage(strokeDistance(p, upper, stroke))), px);
            px = over(solid(255, 196, 58, coverage(strokeDistance(p, lower, stroke))), px);

            Rgba& out = image.pixels[static_cast<std::size_t>(y * size + x)];
            out.a = toByte(px.a);
            if (out.a != 0) {
                out.r = toByte(px.r / px.a);
                out.g = toByte(px.g / px.a);
                out.b = toByte(px.b / px.a);
            }
        }
    }
    return image;
}

}  // namespace tornavik::resources
