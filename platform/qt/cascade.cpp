#include "platform/qt/cascade.h"

namespace tornavik::qt {

QPoint Cascade::next(const QRect& area, QSize size, int step) {
    QPoint at = area.topLeft();
    if (last_) {
        const QPoint on = *last_ + QPoint(step, step);
        // Still whole on the area, and not back above or left of it after the area moved.
        if (area.contains(on) && on.x() + size.width() <= area.x() + area.width() &&
            on.y() + size.height() <= area.y() + area.height()) {
            at = on;
        }
    }
    last_ = at;
    return at;
}

}  // namespace tornavik::qt
