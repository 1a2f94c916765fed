// Where windows go on the screen that their layout places relative to another window, and
// where the frame stands when it is not maximised. Pure geometry in global logical pixels,
// apart from the two functions at the end that apply it to widgets.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

#include "runtime/screen_geometry.h"

class QWidget;

namespace tornavik::qt {

// The top left for a window of `size` (its frame included) that opens beside `owner`, so
// that the learner sees both: right of it, else left of it, else below it, wholly on
// `screen`. Where none of them fits, the window stays on the screen and, of those places,
// takes the first that leaves `keepClear` (what the owner must not lose from sight)
// uncovered, else the one that covers least of it.
QPoint besidePosition(const QRect& owner, QSize size, const QRect& screen, const QRect& keepClear);

// The area in which plain windows that the layout does not place cascade
// (rt::cascadeArea): the frame's MDI area as it stands on the screen, within `screen`; the
// screen itself while the frame shows none.
QRect cascadeArea(const QWidget* frameArea, const QRect& screen);

// Between Qt's rectangles and the runtime's.
rt::ScreenRect screenRect(const QRect& r);
QRect qrect(const rt::ScreenRect& r);

// Moves `window` (a top-level) beside `owner` (a top-level or an MDI child), keeping the
// widgets `keepClear` of the owner in sight.
void placeBeside(QWidget& window, const QWidget& owner,
                 const std::vector<const QWidget*>& keepClear);

// Whether a window manager looks after the program's top-level windows: on X11 one that
// says so on the root window; every other platform manages its windows itself.
bool windowManagerRuns();

}  // namespace tornavik::qt
