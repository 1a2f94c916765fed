#include "platform/qt/dialog_units.h"

#include "platform/qt/text_metrics.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <algorithm>
#include <array>
#include <iostream>
#include <map>
#include <mutex>
#include <string_view>

namespace tornavik::qt {
namespace {

constexpr const char* kInstalled = "Liberation Sans";
constexpr const char* kLastResort = "DejaVu Sans";
// Courier New's metrics, for the fixed-pitch tables of the worked solutions.
constexpr const char* kInstalledMono = "Liberation Mono";
constexpr const char* kLastResortMono = "DejaVu Sans Mono";

struct Substitute {
    std::string_view family;  // as the layouts name it; empty: the system default
    int weight;               // the weight the family stands for; 0: the layout's
    bool fixedPitch = false;
};

// Arial Black is a family of its own on the desktop the layouts come from; here it is the
// heaviest cut of the sans-serif, so that it still looks heavy.
constexpr std::array kSubstitutes = {
    Substitute{"", 0},
    Substitute{"MS Sans Serif", 0},
    Substitute{"Arial", 0},
    Substitute{"Arial Black", 900},
    Substitute{"Courier New", 0, true},
};

using rt::kDesktopPoints;
using rt::kSystemDefaultPixels;

QFont makeFont(std::string_view family, int pixels, int weight) {
    const Substitute* sub = nullptr;
    for (const auto& s : kSubstitutes) {
        if (s.family == family) sub = &s;
    }
    const bool mono = sub != nullptr && sub->fixedPitch;
    QStringList families;
    families << QString::fromLatin1(mono ? kInstalledMono : kInstalled);
    if (sub != nullptr) {
        if (sub->weight != 0) weight = sub->weight;
        // Where the Liberation fonts are missing, the original is the nearest (on a desktop
        // that has it), and the last resort one every Debian system has.
        families << (family.empty() ? QStringLiteral("Arial")
                                    : QString::fromLatin1(family.data(),
                                                          static_cast<qsizetype>(family.size())));
    } else {
        families.prepend(QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size())));
    }
    families << QString::fromLatin1(mono ? kLastResortMono : kLastResort);
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(mono ? QFont::Monospace : QFont::SansSerif);
    font.setPixelSize(pixels);
    // Layout weights and Qt's share the OpenType scale from 100 to 900.
    font.setWeight(static_cast<QFont::Weight>(std::clamp(weight == 0 ? 400 : weight, 100, 900)));
    font.setKerning(false);
    return font;
}

}  // namespace

QFont substituteFont(const rt::Font& font, const QFont& windowFont) {
    if (font.family.empty() && font.points == 0 && font.weight == 0) return windowFont;
    const int pixels = font.points != 0 ? pixelsForPoints(font.points) : windowFont.pixelSize();
    if (font.family.empty()) {
        QFont f = windowFont;
        f.setPixelSize(pixels);
        if (font.weight != 0)
            f.setWeight(static_cast<QFont::Weight>(std::clamp(font.weight, 100, 900)));
        return f;
    }
    return makeFont(font.family, pixels, font.weight);
}

QFont windowFont(const rt::Layout& layout) {
    noteMissingFontsOnce();
    const rt::Font& f = layout.font;
    return makeFont(f.family, f.points != 0 ? pixelsForPoints(f.points) : kSystemDefaultPixels,
                    f.weight);
}

QFont desktopFont() {
    return makeFont("MS Sans Serif", pixelsForPoints(kDesktopPoints), 400);
}

BaseUnits measureBaseUnits(const QFont& font) {
    // Laying out the sample is dear and every window of a kind asks for the same font:
    // each font is measured once.
    static std::mutex mutex;
    static std::map<QString, BaseUnits> measured;
    // The key names the first family only; where it is missing, the next ones decide.
    const QString key = font.key() + QLatin1Char('|') + font.families().join(QLatin1Char(','));
    {
        std::lock_guard lock(mutex);
        if (const auto it = measured.find(key); it != measured.end()) return it->second;
    }
    const QFontMetrics metrics(font);
    static const QString kSample = QString::fromLatin1(
        rt::kBaseWidthSample.data(), static_cast<qsizetype>(rt::kBaseWidthSample.size()));
    const BaseUnits units = rt::baseUnitsFrom(metrics.horizontalAdvance(kSample), metrics.height());
    std::lock_guard lock(mutex);
    measured.emplace(key, units);
    return units;
}

BaseUnits windowBaseUnits(const rt::Layout& layout) {
    return rt::windowBaseUnits(layout, QtTextMetrics());
}

DialogUnits::DialogUnits(BaseUnits base) : base_(base) {}

int DialogUnits::x(int units) const {
    return rt::unitsToPixelsX(units, base_);
}
int DialogUnits::y(int units) const {
    return rt::unitsToPixelsY(units, base_);
}

std::string missingFontNote(const QStringList& installedFamilies) {
    if (installedFamilies.contains(QString::fromLatin1(kInstalled), Qt::CaseInsensitive)) return {};
    const QString used = installedFamilies.isEmpty()
                             ? QString()
                             : QFontInfo(makeFont("", kSystemDefaultPixels, 400)).family();
    if (used.isEmpty()) {
        // Nothing stands in: say what was looked for, not an empty name.
        return "tornavik: Es ist keine Schrift installiert; gesucht wurde \"" +
               std::string(kInstalled) +
               "\" (Debian-Paket fonts-liberation2). Ohne Schrift zeigen die Fenster keine Texte.";
    }
    return "tornavik: Die Schrift \"" + std::string(kInstalled) +
           "\" ist nicht installiert (Debian-Paket fonts-liberation2); die Fenster werden mit \"" +
           used.toStdString() + "\" gezeichnet, Texte können daher abgeschnitten sein.";
}

void noteMissingFontsOnce() {
    static bool said = false;
    if (said) return;
    said = true;
    const std::string note = missingFontNote(QFontDatabase::families());
    if (!note.empty()) std::cerr << note << '\n';
}

}  // namespace tornavik::qt
