// Where windows go whose layout leaves their position to the window system, as on the
// classic desktop: the first at the top left of the area, each next one a caption's height
// down and to the right of the one before, and back to the top left when the next would
// reach beyond the area. One cascade for the screen's top-level windows, one for each
// frame's MDI children.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace tornavik::qt {

class Cascade {
  public:
    // The top left for a window of `size` (its frame included) in `area`, `step` pixels on
    // from the one placed before; remembered as the one before the next.
    QPoint next(const QRect& area, QSize size, int step);

  private:
    std::optional<QPoint> last_;
};

}  // namespace tornavik::qt
