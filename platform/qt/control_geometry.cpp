#include "platform/qt/control_geometry.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "platform/qt/qt_text.h"
#include "runtime/picture.h"

namespace tornavik::qt {
namespace {

using rt::ControlKind;

// Default sizes in dialogue units, where the layout leaves a size to the window system.
constexpr int kButtonHeight = 14;
constexpr int kEntryHeight = 12;

// The right edge of the innermost region, panel or group that holds control `index`'s
// top left corner, else the window's.
int rightEdgeFor(const rt::Layout& layout, int index, const DialogUnits& units,
                 const QRect& surface) {
    const rt::ControlSpec& spec = layout.controls[static_cast<std::size_t>(index)];
    const QPoint corner(units.x(spec.x), units.y(spec.y));
    QRect holder = surface;
    for (int i = 0; i < static_cast<int>(layout.controls.size()); ++i) {
        const rt::ControlSpec& other = layout.controls[static_cast<std::size_t>(i)];
        const bool container =
            other.kind == ControlKind::Region || other.kind == ControlKind::Panel ||
            other.kind == ControlKind::Group || other.kind == ControlKind::Option;
        if (i == index || !container || other.w <= 0 || other.h <= 0) continue;
        const QRect r = units.rect(other.x, other.y, other.w, other.h);
        if (r.contains(corner) && r.width() * r.height() < holder.width() * holder.height())
            holder = r;
    }
    return holder.left() + holder.width();
}

}  // namespace

QRect controlGeometry(const rt::Layout& layout, int index, const DialogUnits& units,
                      const QWidget& widget, const QRect& surface) {
    const rt::ControlSpec& spec = layout.controls[static_cast<std::size_t>(index)];
    if (spec.kind == ControlKind::Line) {
        const QRect span = units.rect(spec.x, spec.y, spec.w, spec.h).normalized();
        const int margin = static_cast<int>(std::ceil(std::max(spec.lineWidth, 1) / 2.0));
        return span.adjusted(-margin, -margin, margin + 1, margin + 1);
    }
    QRect r = units.rect(spec.x, spec.y, spec.w, spec.h);
    if (spec.w != 0 && spec.h != 0) return r;

    // Sizes left to the window system fit the content in the control's own font.
    const QFontMetricsF metrics(widget.font());
    const DialogUnits own(measureBaseUnits(widget.font()));
    int width = r.width();
    int height = r.height();
    const auto picture = rt::Picture::parse(spec.picture);
    const int chars = picture ? picture->width : 0;
    switch (spec.kind) {
        case ControlKind::Text:
            // As wide as its picture, but a long picture ("s100") ends where the region,
            // panel or group it stands in ends, or the window: beyond, nothing shows.
            if (spec.w == 0)
                width = std::min(chars * own.charWidth() + 2,
                                 rightEdgeFor(layout, index, units, surface) - r.left());
            if (spec.h == 0) height = static_cast<int>(std::ceil(metrics.height()));
            break;
        case ControlKind::Fixed:
            // Exactly its text: a label sized by the desktop ends where its text does.
            if (spec.w == 0)
                width = static_cast<int>(std::ceil(metrics.horizontalAdvance(qs(spec.text))));
            if (spec.h == 0) height = static_cast<int>(std::ceil(metrics.height()));
            break;
        case ControlKind::Entry:
            // The picture's characters, the frame and the text margins.
            if (spec.w == 0) width = chars * own.charWidth() + 8;
            if (spec.h == 0) height = units.y(kEntryHeight);
            break;
        case ControlKind::Button:
            if (spec.w == 0) {
                width = static_cast<int>(std::ceil(metrics.horizontalAdvance(qs(spec.text)))) +
                        2 * own.charWidth();
            }
            if (spec.h == 0) height = units.y(kButtonHeight);
            break;
        default: {
            const QSize hint = widget.sizeHint();
            if (spec.w == 0) width = hint.width();
            if (spec.h == 0) height = hint.height();
            break;
        }
    }
    r.setWidth(width);
    r.setHeight(height);
    return r;
}

}  // namespace tornavik::qt
