// What the program checks of its surroundings before the window system starts: a desktop
// scale it can draw at, and, should no graphical desktop answer, one German line that says
// so instead of Qt's abort.
#pragma once

#include <QByteArray>
#include <QStringList>
#include <optional>
#include <string>

namespace tornavik::qt {

// The exit code when no graphical desktop could be reached.
inline constexpr int kExitNoDesktop = 3;
// The exit code when --help or --version could not be written.
inline constexpr int kExitWriteFailed = 1;
// The exit code when the graphical desktop went away while the program ran (the X server
// ended or its connection broke).
inline constexpr int kExitDesktopLost = 4;

// The desktop scales the windows are drawn at: below, the windows are too small to read
// (at 0 or less, not drawn at all); above, a frame outgrows every screen and its memory.
inline constexpr double kLowestScale = 0.5;
inline constexpr double kHighestScale = 4.0;

// The line to say when QT_SCALE_FACTOR holds `value` outside kLowestScale..kHighestScale
// (or no number at all); nothing when it is unset, empty or in range.
std::optional<std::string> refusedScale(const QByteArray& value);

// What the window system was asked to use: the platform named by -platform in `args`, or
// by QT_QPA_PLATFORM (`platformVariable`), else Qt's default; with xcb also the display.
std::string triedDesktop(const QStringList& args, const QByteArray& platformVariable,
                         const QByteArray& display, bool displaySet);

// The one line said when the window system could not start.
std::string noDesktopMessage(const std::string& tried);

// Whether one of Qt's messages says that the connection to the X server broke (Qt ends
// the program right after it).
bool saysDesktopLost(const QString& message);
// The one line said instead when the desktop went away while the program ran.
std::string desktopLostMessage(const std::string& tried);

}  // namespace tornavik::qt
