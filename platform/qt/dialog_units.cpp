#include "platform/qt/dialog_units.h"

#include <QFontMetricsF>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace tornavik::qt {
namespace {

struct Substitute {
    std::string_view family;  // as the layouts name it; empty: the system default
    const char* installed;
    int weight;  // the weight the family stands for; 0: the layout's
};

// Arial Black is a family of its own on the desktop the layouts come from; here it is the
// heaviest cut of the sans-serif, so that it still looks heavy.
constexpr std::array kSubstitutes = {
    Substitute{"", "Liberation Sans", 0},
    Substitute{"MS Sans Serif", "Liberation Sans", 0},
    Substitute{"Arial", "Liberation Sans", 0},
    Substitute{"Arial Black", "Liberation Sans", 900},
};

constexpr int kDefaultPoints = 8;

QFont makeFont(std::string_view family, int points, int weight) {
    const Substitute* sub = nullptr;
    for (const auto& s : kSubstitutes) {
        if (s.family == family) sub = &s;
    }
    QFont font;
    QStringList families;
    if (sub != nullptr) {
        families << QString::fromLatin1(sub->installed);
        if (sub->weight != 0) weight = sub->weight;
    } else {
        families << QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
    }
    families << QStringLiteral("DejaVu Sans");  // wherever the first is missing
    font.setFamilies(families);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSize(points);
    // Layout weights and Qt's share the OpenType scale from 100 to 900.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight == 0 ? 400 : weight, 100, 900)));
    font.setKerning(false);
    return font;
}

}  // namespace

QFont substituteFont(const rt::Font& font, const QFont& windowFont) {
    if (font.family.empty() && font.points == 0 && font.weight == 0) return windowFont;
    const int points = font.points != 0 ? font.points : windowFont.pointSize();
    if (font.family.empty()) {
        QFont f = windowFont;
        f.setPointSize(points);
        if (font.weight != 0)
            f.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
        return f;
    }
    return makeFont(font.family, points, font.weight);
}

QFont windowFont(const rt::Layout& layout) {
    const rt::Font& f = layout.font;
    return makeFont(f.family, f.points != 0 ? f.points : kDefaultPoints, f.weight);
}

DialogUnits::DialogUnits(const QFont& font) {
    const QFontMetricsF metrics(font);
    // The average over the letters, as the desktop the layouts come from measures it;
    // a font's own average width field varies too much between families.
    static const QString kLetters =
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    charWidth_ = metrics.horizontalAdvance(kLetters) / static_cast<double>(kLetters.size());
    charHeight_ = metrics.height();
}

int DialogUnits::x(int units) const {
    return static_cast<int>(std::lround(units * charWidth_ / 4.0));
}
int DialogUnits::y(int units) const {
    return static_cast<int>(std::lround(units * charHeight_ / 8.0));
}

QRect DialogUnits::rect(int x0, int y0, int w, int h) const {
    // Both edges are converted, so that neighbouring controls meet where the layout says.
    const int left = x(x0);
    const int top = y(y0);
    return QRect(left, top, x(x0 + w) - left, y(y0 + h) - top);
}

}  // namespace tornavik::qt
