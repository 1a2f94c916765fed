// Our own small player for Windows metafiles, for the image control: it draws the records
// that parseMetafile() decodes, scaled so that the picture's logical window fills the
// target rectangle.
//
// Broken data draws what can be read and never more: nothing outside the target is
// touched, and the painter's state is as it was when the call returns. Call it on the
// thread that owns the painter's device (for widgets, the GUI thread).
#pragma once

#include <QRectF>
#include <cstddef>
#include <span>

#include "platform/qt/metafile_parse.h"

class QPainter;

namespace tornavik::qt {

// Plays the metafile `wmf` into `target` (in the painter's coordinates). Text is not
// stretched: a font's height follows the vertical scale, its glyphs keep their shape.
void playMetafile(QPainter& painter, const QRectF& target, std::span<const std::byte> wmf);

// The same for a metafile already parsed.
void playMetafile(QPainter& painter, const QRectF& target, const Metafile& metafile);

}  // namespace tornavik::qt
