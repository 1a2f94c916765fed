// The window "Lösungsweg" as layout data: up to kMaxLines text lines and an "Ok" button,
// in the trainers' grey 3-D look and the system font. A plain window beside the trainer
// that opens it; no system menu, so "Ok" is the way out.
//
// Its height follows the working it shows: sentences stand ten units apart in the
// window's font, table rows seven apart in a fixed-pitch font, where blanks align their
// columns, set off from the sentences by a little space. Lines a working does not use are
// hidden, so "Ok" keeps its field number: 23, as when the window held 22 lines, so the
// lines beyond the 22nd come after it, as fields 24 and on (lineField()).
#pragma once

#include "loesungsweg/loesungsweg.h"
#include "runtime/layout.h"

namespace tornavik::working {

namespace loesungswindow {

inline constexpr int kFirstLines = 22;
inline constexpr int kOk = kFirstLines + 1;
// The field of line `k` (1..kMaxLines).
constexpr int lineField(int k) {
    return k <= kFirstLines ? k : k + 1;
}

inline constexpr int kLeft = 8;
inline constexpr int kTop = 6;
inline constexpr int kLineW = 284;
// Tables stand a little in from the sentences, as on the board.
inline constexpr int kTableIndent = 8;
inline constexpr int kSentenceH = 10;
inline constexpr int kTableH = 7;
inline constexpr int kTableGap = 2;  // between a table and the sentences around it
// The room the eighteen sentences of the first design took: no working is higher.
inline constexpr int kMostTextH = 18 * kSentenceH;

inline constexpr rt::Font kTableFont{.family = "Courier New", .points = 9};

}  // namespace loesungswindow

// The window's own properties; its height and controls come from layoutFor().
inline constexpr rt::Layout kLoesungsWindow{
    .name = "OEFFNELOESUNGSWEG$LOESUNGSWINDOW",
    .key = "quirn$loesung",
    .kind = rt::WindowKind::Plain,
    .title = "Lösungsweg",
    .w = 300,
    .h = 0,
    .border = rt::Border::Dialog,
    // Beside the trainer, so that its task stays in sight while the working is read.
    .beside = true,
};

// The layout for `lines`: kLoesungsWindow, as high as they need, with one text field per
// line (a table row in the fixed-pitch font) and "Ok" below them. Layouts of one shape
// are made once and kept for the program's run, as windows refer to their layout.
const rt::Layout& layoutFor(const Working& lines);

// The height the lines of `lines` take, in dialogue units (beyond kMaxLines cut off).
int textHeight(const Working& lines);

}  // namespace tornavik::working
