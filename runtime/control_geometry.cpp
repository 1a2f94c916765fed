#include "runtime/control_geometry.h"

#include <algorithm>
#include <string>
#include <utility>

#include "runtime/picture.h"

namespace tornavik::rt {
namespace {

// Default sizes in dialogue units, where the layout leaves a size to the window system.
constexpr int kButtonHeight = 14;
constexpr int kEntryHeight = 12;
// A text field's picture: a pixel of room on either side of its characters.
constexpr int kTextSlack = 2;

bool isContainer(ControlKind kind) {
    return kind == ControlKind::Region || kind == ControlKind::Panel ||
           kind == ControlKind::Group || kind == ControlKind::Option;
}

ScreenRect unitsRect(const ControlSpec& spec, BaseUnits base) {
    return {unitsToPixelsX(spec.x, base), unitsToPixelsY(spec.y, base),
            unitsToPixelsX(spec.x + spec.w, base), unitsToPixelsY(spec.y + spec.h, base)};
}

// The right edge of what holds control `index`: the innermost region, panel, group or
// option that holds its top left corner, else the window. Beyond it, nothing shows.
int holderRight(const Layout& layout, int index, BaseUnits base) {
    const ControlSpec& spec = layout.controls[static_cast<std::size_t>(index)];
    const int x = unitsToPixelsX(spec.x, base);
    const int y = unitsToPixelsY(spec.y, base);
    ScreenRect holder = clientRect(layout, base);
    for (int i = 0; i < static_cast<int>(layout.controls.size()); ++i) {
        const ControlSpec& other = layout.controls[static_cast<std::size_t>(i)];
        if (i == index || !isContainer(other.kind) || other.w <= 0 || other.h <= 0) continue;
        const ScreenRect r = unitsRect(other, base);
        const bool holds = x >= r.left && x < r.right && y >= r.top && y < r.bottom;
        if (holds && static_cast<long long>(r.width()) * r.height() <
                         static_cast<long long>(holder.width()) * holder.height())
            holder = r;
    }
    return holder.right;
}

std::string withoutMnemonic(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

ScreenRect rectFor(const Layout& layout, int index, const TextMetrics& metrics, BaseUnits base) {
    const ControlSpec& spec = layout.controls[static_cast<std::size_t>(index)];
    if (spec.kind == ControlKind::Line) {
        // The line's span and room for its pen on either side.
        const int margin = (std::max(spec.lineWidth, 1) + 1) / 2;
        int x0 = unitsToPixelsX(spec.x, base), y0 = unitsToPixelsY(spec.y, base);
        int x1 = unitsToPixelsX(spec.x + spec.w, base), y1 = unitsToPixelsY(spec.y + spec.h, base);
        if (x1 < x0) std::swap(x0, x1);
        if (y1 < y0) std::swap(y0, y1);
        return {x0 - margin, y0 - margin, x1 + margin + 1, y1 + margin + 1};
    }
    ScreenRect r = unitsRect(spec, base);
    if (spec.w != 0 && spec.h != 0) return r;

    // Sizes left to the window system fit the content in the control's own font.
    const auto picture = Picture::parse(spec.picture);
    const int chars = picture ? picture->width : 0;
    const auto charWidth = [&] { return metrics.baseUnits(layout, spec.font).x; };
    int width = r.width();
    int height = r.height();
    switch (spec.kind) {
        case ControlKind::Text:
            // As wide as its picture, but a long picture ("s100") ends where what holds it
            // ends.
            if (spec.w == 0)
                width = std::min(chars * charWidth() + kTextSlack,
                                 holderRight(layout, index, base) - r.left);
            if (spec.h == 0) height = metrics.fontHeight(layout, spec.font);
            break;
        case ControlKind::Fixed:
            // Exactly its text: a label sized by the desktop ends where its text does.
            if (spec.w == 0) width = metrics.textWidth(layout, spec.font, spec.text);
            if (spec.h == 0) height = metrics.fontHeight(layout, spec.font);
            break;
        case ControlKind::Entry:
            // The picture's characters, the frame and the text margins.
            if (spec.w == 0) width = chars * charWidth() + 2 * (kEntryFrame + kEntryTextMargin);
            if (spec.h == 0) height = unitsToPixelsY(kEntryHeight, base);
            break;
        case ControlKind::Button:
            if (spec.w == 0) width = metrics.textWidth(layout, spec.font, spec.text) + 2 * charWidth();
            if (spec.h == 0) height = unitsToPixelsY(kButtonHeight, base);
            break;
        case ControlKind::Check:
        case ControlKind::Radio: {
            // The box, the gap and the caption.
            const TextMetrics::ChoiceBox box = metrics.choiceBox(spec.kind);
            const TextMetrics::Extent caption =
                metrics.captionExtent(layout, spec.font, withoutMnemonic(spec.text));
            if (spec.w == 0) width = box.width + box.gap + caption.width;
            if (spec.h == 0) height = std::max(box.height, caption.height + box.padding);
            break;
        }
        default:
            // Containers and drawings have no content to size them by: they keep the
            // layout's size.
            break;
    }
    r.right = r.left + width;
    r.bottom = r.top + height;
    return r;
}

}  // namespace

BaseUnits windowBaseUnits(const Layout& layout, const TextMetrics& metrics) {
    if (const auto documented = documentedBaseUnits(layout.font)) return *documented;
    return metrics.baseUnits(layout, {});
}

ScreenRect clientRect(const Layout& layout, BaseUnits base) {
    return {0, 0, unitsToPixelsX(layout.w, base), unitsToPixelsY(layout.h, base)};
}

ScreenRect controlRect(const Layout& layout, int index, const TextMetrics& metrics) {
    return rectFor(layout, index, metrics, windowBaseUnits(layout, metrics));
}

std::vector<ScreenRect> controlRects(const Layout& layout, const TextMetrics& metrics) {
    const BaseUnits base = windowBaseUnits(layout, metrics);
    std::vector<ScreenRect> rects;
    rects.reserve(layout.controls.size());
    for (int i = 0; i < static_cast<int>(layout.controls.size()); ++i)
        rects.push_back(rectFor(layout, i, metrics, base));
    return rects;
}

std::vector<ScreenRect> controlRects(const Layout& layout, const TextMetrics& logical, int dpi,
                                     const TextMetrics& scaled) {
    std::vector<ScreenRect> rects = controlRects(layout, logical);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const ControlSpec& spec = layout.controls[i];
        ScreenRect& r = rects[i];
        r = {scaledToDpi(r.left, dpi), scaledToDpi(r.top, dpi), scaledToDpi(r.right, dpi),
             scaledToDpi(r.bottom, dpi)};
        const bool text = spec.kind == ControlKind::Text || spec.kind == ControlKind::Fixed;
        if (text && spec.h == 0)
            r.bottom = std::max(r.bottom, r.top + scaled.fontHeight(layout, spec.font));
        if (spec.kind == ControlKind::Fixed && spec.w == 0)
            r.right = std::max(r.right, r.left + scaled.textWidth(layout, spec.font, spec.text));
    }
    return rects;
}

}  // namespace tornavik::rt
