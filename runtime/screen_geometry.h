// The geometry every windowing system shares: dialogue units, and where a window opens
// (on the cascade, centred over another, beside another, onto the screen). Pure
// arithmetic in pixels, so that Qt and Win32 place a layout alike.
//
// Dialogue units: a horizontal unit is a quarter of the window font's base width, a
// vertical unit an eighth of its base height. Base units are whole pixels, computed as the
// desktop the layouts were drawn on computes them: the width is (the extent of "A…Za…z" /
// 26 + 1) / 2 in integer arithmetic, the height the font's character height. The system
// default font gives 8 × 16 at 96 logical DPI, and a 177 × 217 layout is 354 × 434 pixels.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "runtime/layout.h"

namespace tornavik::rt {

struct BaseUnits {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const BaseUnits&) const = default;
};

// A / b rounded to the nearest, halves away from zero (negative extents: lines drawn
// leftwards or upwards).
constexpr int roundedQuotient(int numerator, int denominator) {
    const int half = denominator / 2;
    return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
}

// The pixel height of the em square of a font of `points` at 96 DPI, rounded as the
// desktop rounds it (8 points: 11 pixels).
constexpr int pixelsForPoints(int points) {
    return roundedQuotient(points * 96, 72);
}

// The system default has no size in points: it is the size whose base units are 8 × 16.
inline constexpr int kSystemDefaultPixels = 14;
// The desktop's own parts (menus, title bars, message boxes): MS Sans Serif 8.
inline constexpr int kDesktopPoints = 8;

// The text whose extent gives a font's base width.
inline constexpr std::string_view kBaseWidthSample =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
constexpr BaseUnits baseUnitsFrom(int sampleExtent, int characterHeight) {
    return {(sampleExtent / 26 + 1) / 2, characterHeight};
}

// MS Sans Serif is a bitmap font with a 13-pixel cell at 8 points; an outline font that
// stands in for it has another. The layouts drawn in it were measured in its own units.
constexpr std::optional<BaseUnits> documentedBaseUnits(const Font& font) {
    if (font.family == "MS Sans Serif" && font.points == 8) return BaseUnits{6, 13};
    return std::nullopt;
}

// Pixels for a horizontal or vertical count of units.
constexpr int unitsToPixelsX(int units, BaseUnits base) {
    return roundedQuotient(units * base.x, 4);
}
constexpr int unitsToPixelsY(int units, BaseUnits base) {
    return roundedQuotient(units * base.y, 8);
}

// A rectangle on the screen: its right and bottom edges lie just outside it.
struct ScreenRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    constexpr int width() const { return right - left; }
    constexpr int height() const { return bottom - top; }
    constexpr bool contains(const ScreenRect& r) const {
        return r.left >= left && r.top >= top && r.right <= right && r.bottom <= bottom;
    }
    constexpr ScreenRect moved(int dx, int dy) const {
        return {left + dx, top + dy, right + dx, bottom + dy};
    }
    constexpr bool operator==(const ScreenRect&) const = default;
};

// The area that `a` and `b` share, in square pixels.
constexpr long long sharedArea(const ScreenRect& a, const ScreenRect& b) {
    const int w = (a.right < b.right ? a.right : b.right) - (a.left > b.left ? a.left : b.left);
    const int h = (a.bottom < b.bottom ? a.bottom : b.bottom) - (a.top > b.top ? a.top : b.top);
    return w > 0 && h > 0 ? static_cast<long long>(w) * h : 0;
}

// `r` moved onto `screen` as far as it must, its top left corner kept first.
constexpr ScreenRect ontoScreen(ScreenRect r, const ScreenRect& screen) {
    if (r.right > screen.right) r = r.moved(screen.right - r.right, 0);
    if (r.bottom > screen.bottom) r = r.moved(0, screen.bottom - r.bottom);
    if (r.left < screen.left) r = r.moved(screen.left - r.left, 0);
    if (r.top < screen.top) r = r.moved(0, screen.top - r.top);
    return r;
}

// `width` × `height` (its frame included) centred over `target`, then moved onto `screen`
// as far as it must, its title bar first: a window larger than the one it is centred over,
// near the screen's edge, would stand half off it otherwise. The centre is the last pixel
// row and column's half way, as the desktop rounds it.
constexpr ScreenRect centredOver(const ScreenRect& target, int width, int height,
                                 const ScreenRect& screen) {
    const int x = (target.left + target.right - 1) / 2 - (width - 1) / 2;
    const int y = (target.top + target.bottom - 1) / 2 - (height - 1) / 2;
    return ontoScreen({x, y, x + width, y + height}, screen);
}

// The area in which windows cascade that their layout does not place: the frame's client
// area as it stands on the screen (below its caption and menu bar), within `screen`; the
// screen itself where the two do not meet.
constexpr ScreenRect cascadeArea(const ScreenRect& frameClient, const ScreenRect& screen) {
    const ScreenRect both{frameClient.left > screen.left ? frameClient.left : screen.left,
                          frameClient.top > screen.top ? frameClient.top : screen.top,
                          frameClient.right < screen.right ? frameClient.right : screen.right,
                          frameClient.bottom < screen.bottom ? frameClient.bottom : screen.bottom};
    return both.width() > 0 && both.height() > 0 ? both : screen;
}

// Where windows go whose layout leaves their position to the window system, as on the
// classic desktop: the first at the top left of the area, each next one a caption's height
// down and to the right of the one before, and back to the top left when the next would
// reach beyond the area. A windowing system keeps one for the screen's top-level windows
// and one for each frame's MDI children.
class Cascade {
  public:
    // The top left corner for a window of `width` × `height` (its frame included) in
    // `area`, `step` pixels on from the one placed before; remembered for the next.
    constexpr ScreenRect next(const ScreenRect& area, int width, int height, int step) {
        ScreenRect at{area.left, area.top, area.left + width, area.top + height};
        if (placed_) {
            const ScreenRect on = last_.moved(step, step);
            // Still whole in the area, and not above or left of it after the area moved.
            if (on.left >= area.left && on.left < area.right && on.top >= area.top &&
                on.top < area.bottom && on.left + width <= area.right &&
                on.top + height <= area.bottom)
                at = {on.left, on.top, on.left + width, on.top + height};
        }
        last_ = at;
        placed_ = true;
        return at;
    }

  private:
    ScreenRect last_{};
    bool placed_ = false;
};

// The gap between a window and the one it opens beside, in logical pixels.
inline constexpr int kBesideGap = 4;

// Where a window of `width` × `height` (its frame included) opens beside `owner`, so that
// the learner sees both: right of it, else left of it, else below it, `gap` pixels apart,
// wholly on `screen`. Where none of them fits, the window is moved onto the screen and, of
// those places, takes the first that leaves `keepClear` (what the owner must not lose from
// sight) uncovered, else the one that covers least of it. Returns the window's rectangle.
constexpr ScreenRect besidePlace(const ScreenRect& owner, int width, int height,
                                 const ScreenRect& screen, const ScreenRect& keepClear, int gap) {
    const std::array<ScreenRect, 3> places = {
        ScreenRect{owner.right + gap, owner.top, owner.right + gap + width, owner.top + height},
        ScreenRect{owner.left - gap - width, owner.top, owner.left - gap, owner.top + height},
        ScreenRect{owner.left, owner.bottom + gap, owner.left + width, owner.bottom + gap + height},
    };
    for (const ScreenRect& r : places) {
        if (screen.contains(r)) return r;
    }
    ScreenRect best = places[0];
    long long covered = -1;
    for (const ScreenRect& r : places) {
        const ScreenRect moved = ontoScreen(r, screen);
        const long long over = sharedArea(moved, keepClear);
        if (covered < 0 || over < covered) {
            best = moved;
            covered = over;
        }
        if (over == 0) break;
    }
    return best;
}

}  // namespace tornavik::rt
