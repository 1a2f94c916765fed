// The calculator tool: its window TRWINDOW, driven by buttons and keypad keys, with the
// powers of the shared base, and its help window.
#pragma once

namespace tornavik::calculator {

// Runs one calculator until its window closes. Started on a thread of its own for each
// choice of "&Taschenrechner"; every instance keeps its own engine.
void TASCHENRECHNER();

// Shows the help window and returns when it closes. Runs on the calculator's thread,
// inside its handler; while it is open the calculator and the frame take no input.
void OEFFNEHILFEWINDOW();

}  // namespace tornavik::calculator
