// The procedure of the window "Arbeitsblatt", which the frame's menu "Datei" starts on a
// thread of its own: the sheet chosen, then printed through the windowing system.
#pragma once

namespace tornavik::worksheet {

void ARBEITSBLATT();

}  // namespace tornavik::worksheet
