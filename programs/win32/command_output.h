// Where tornavik.exe's answers to its command line go (--help, --version, an option it
// does not know), as a windowed program that has no console of its own: into the file
// or pipe its output is redirected to, else onto the console of the program that started
// it, else into a box on the screen. Called on the process's main thread, before any
// window of the program exists.
#pragma once

#include <string>

namespace tornavik::programs::win32 {

// Shows `text` (UTF-8, lines ended by "\n") where the caller will see it, on standard
// error if `error`:
// - a file: UTF-16LE with a byte-order mark and CRLF, the form that `type` in a console
//   shows right whatever the console's code page, and Notepad reads for what it is;
// - a pipe: UTF-8 with CRLF, without a byte-order mark, which the next program in the
//   pipe would take for text;
// - the console the program was started from: as the console shows it (WriteConsoleW);
// - else a box with the text's own lines, each on one line, and a button "OK".
void tell(const std::string& text, bool error);

// The box of `tell`: the text in the system's message font, a line for each of its
// lines, the information or error icon, and "OK" as the default button (Enter, Escape
// and the close box end it too). Returns once it is closed.
void showTextBox(const std::string& text, bool error);

}  // namespace tornavik::programs::win32
