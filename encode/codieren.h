// The encoding trainer's procedure: opens one encoding window with its own exercise and
// tally, runs it until the window closes, then returns. The frame starts it on a thread
// of its own each time "&Codieren" is chosen; any number may run at once.
#pragma once

namespace tornavik::encode {

void CODIEREN();

}  // namespace tornavik::encode
