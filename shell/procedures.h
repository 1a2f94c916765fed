// The shell's procedures: MAIN with the frame and its menu, the splash, the hints.
#pragma once

namespace tornavik::shell {

void MAIN();
void SPLASHPROC();
void HINWEISE();

}  // namespace tornavik::shell
