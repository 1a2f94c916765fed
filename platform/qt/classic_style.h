// The grey 3-D look the layouts are drawn for: Qt's classic Windows style, with the
// desktop's font, for the whole application.
#pragma once

namespace tornavik::qt {

// Call once the QApplication exists, before the first window opens.
void useClassicLook();

}  // namespace tornavik::qt
