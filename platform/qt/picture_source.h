// Where the image control gets its picture: the program's resources, drawn by the
// metafile player. The one seam between the controls and the picture formats.
#pragma once

#include <QIcon>
#include <QRectF>
#include <string_view>

class QPainter;

namespace tornavik::qt {

// Draws the picture resource `name` (for example "TEST.WMF") into `target`. A resource
// the program does not carry draws nothing.
void drawPicture(QPainter& painter, const QRectF& target, std::string_view name);

// The program's icon ("MYICON.ICO"), or a null icon where the program carries none.
// GUI thread only.
QIcon programIcon();
// Starts decoding the icon on a thread of its own, so that the first window that shows
// it (the frame) need not wait for the image plug-in and the decoding; programIcon() takes
// the result. Once, on the GUI thread, after the application object exists.
void startDecodingProgramIcon();

}  // namespace tornavik::qt
