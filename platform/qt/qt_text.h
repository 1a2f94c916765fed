// Small conversions between the layouts' values and Qt's, shared by the files that build
// and fill a window's widgets.
#pragma once

#include <QColor>
#include <QString>
#include <string_view>

#include "runtime/layout.h"

namespace tornavik::qt {

// UTF-8 text of a layout or the runtime as a QString.
inline QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

inline QColor qcolor(const rt::Rgb& c) {
    return QColor(c.r, c.g, c.b);
}

// A layout's horizontal alignment; `fallback` where it leaves the choice to the control.
inline Qt::Alignment horizontal(rt::Align align, Qt::Alignment fallback) {
    switch (align) {
        case rt::Align::Left:
            return Qt::AlignLeft;
        case rt::Align::Center:
            return Qt::AlignHCenter;
        case rt::Align::Right:
            return Qt::AlignRight;
        case rt::Align::Default:
            break;
    }
    return fallback;
}

}  // namespace tornavik::qt
