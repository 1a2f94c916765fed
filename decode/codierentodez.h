// The decoding trainer: the procedure behind the frame's "&Decodieren".
//
// Runs on a thread of its own, which the frame starts for each choice, so several
// decoding windows may be open at once, each with its own exercise and tally. Returns
// when its window closes.
#pragma once

namespace tornavik::decode {

void CODIERENTODEZ();

}  // namespace tornavik::decode
