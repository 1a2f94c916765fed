/*
 * Composes the German lines about the desktop the program runs on, and decides whether a scale
 * value is usable and whether a Qt message tells of a lost display. What triedDesktop returns goes
 * into the parentheses of noDesktopMessage or desktopLostMessage. Nothing here prints or keeps
 * state.
 */
#include "programs/qt/desktop_check.h"

#include <cmath>

namespace tornavik::qt {
namespace {

std::string quoted(const std::string& text) {
    return "\u201E" + text + "\u201C";
}

}  // namespace

std::optional<std::string> refusedScale(const QByteArray& value) {
    // Blank counts as unset. The number needs a decimal point: "1.5" passes, while "0,5" does not
    // parse and is refused.
    if (value.trimmed().isEmpty()) return std::nullopt;
    bool ok = false;
    const double scale = value.trimmed().toDouble(&ok);
    if (ok && std::isfinite(scale) && scale >= kLowestScale && scale <= kHighestScale)
        return std::nullopt;
    return "tornavik: QT_SCALE_FACTOR=" + quoted(value.toStdString()) +
           " liegt nicht zwischen 0,5 und 4; das Programm zeichnet mit 1.";
}

std::string triedDesktop(const QStringList& args, const QByteArray& platformVariable,
                         const QByteArray& display, bool displaySet) {
    std::string platform = platformVariable.toStdString();
    // The last -platform wins, over earlier ones and over the variable. The bound keeps i + 1
    // valid, so a trailing -platform without a value is passed over.
    for (qsizetype i = 1; i + 1 < args.size(); ++i) {
        if (args.at(i) == QLatin1String("-platform") || args.at(i) == QLatin1String("--platform"))
            platform = args.at(i + 1).toStdString();
    }
    // Only the plugin's name counts; what follows a colon are its options.
    platform = platform.substr(0, platform.find(':'));
    if (platform.empty()) platform = "xcb";
    std::string tried = "Qt-Plattform " + quoted(platform);
    if (platform == "xcb") {
        tried += displaySet ? " mit DISPLAY=" + quoted(display.toStdString()) : " ohne DISPLAY";
    }
    return tried;
}

// Only the beginning is compared, so the rest of the message may vary.
bool saysDesktopLost(const QString& message) {
    return message.startsWith(QLatin1String("The X11 connection broke"));
}

std::string desktopLostMessage(const std::string& tried) {
    return "tornavik: Die grafische Oberfl\u00E4che ist nicht mehr zu erreichen (" + tried +
           "); das Programm endet.";
}

std::string noDesktopMessage(const std::string& tried) {
    return "tornavik: Das Programm braucht eine grafische Oberfl\u00E4che, aber keine war "
           "zu erreichen (versucht: " +
           tried + ").";
}

}  // namespace tornavik::qt
