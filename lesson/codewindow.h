// The window "Unterrichtscode" as layout data, in creation order: two lines that say what
// the code does, the entry for the code, a line that says which code holds now or what is
// wrong with the one typed, and "OK", "Code löschen", "Abbrechen". A plain window over
// the frame in the program's grey 3-D look and the system font.
#pragma once

#include <array>

#include "runtime/events.h"
#include "runtime/layout.h"

namespace tornavik::lesson {

namespace codewindow::field {
// The numbers follow the order of kControls from 1 up, and UNTERRICHTSCODE tells the controls
// apart by them in its event loop; a control moved or added there needs renumbering here.
inline constexpr int Zeile1 = 1;
inline constexpr int Zeile2 = 2;
inline constexpr int CodeLabel = 3;
inline constexpr int Code = 4;
// Shows codeStatus() when the window opens and the error of readCode() after a refused OK.
inline constexpr int Meldung = 5;
// Has no closesWindow, since a wrong entry must leave the window open for correction; the event
// loop ends the run instead.
inline constexpr int Ok = 6;
inline constexpr int Loeschen = 7;
// Its control has closesWindow and the event loop has no case for it, so leaving this way keeps
// the code that held.
inline constexpr int Abbrechen = 8;

// Equals the highest field number and goes up with each control added.
inline constexpr int Count = 8;
}  // namespace codewindow::field

namespace codewindow {
// The wide texts and the row of buttons share the edges 8 and 232: three buttons of 68 with gaps
// of 10 start at 8, 86 and 164, and 164 + 68 = 232.
inline constexpr std::array kControls = {
    rt::ControlSpec{.kind = rt::ControlKind::Fixed,
                    .field = field::Zeile1,
                    .text = "Mit demselben Code bekommen alle PCs bei derselben Basis",
                    .x = 8,
                    .y = 8,
                    .w = 224,
                    .h = 10},
    rt::ControlSpec{.kind = rt::ControlKind::Fixed,
                    .field = field::Zeile2,
                    .text = "und demselben Bereich dieselben Aufgaben.",
                    .x = 8,
                    .y = 18,
                    .w = 224,
                    .h = 10},
    rt::ControlSpec{.kind = rt::ControlKind::Fixed,
                    .field = field::CodeLabel,
                    .text = "Code (bis zu sechs Ziffern):",
                    .x = 8,
                    .y = 37,
                    .w = 104,
                    .h = 10},
    rt::ControlSpec{.kind = rt::ControlKind::Entry,
                    .field = field::Code,
                    .x = 114,
                    .y = 35,
                    .w = 40,
                    .h = 12,
                    .picture = "s6",
                    .bound = true,
                    .align = rt::Align::Right},
    rt::ControlSpec{.kind = rt::ControlKind::Text,
                    .field = field::Meldung,
                    .x = 8,
                    .y = 54,
                    .w = 224,
                    .h = 10,
                    .picture = "s60",
                    .bound = true,
                    .announce = 1},
    rt::ControlSpec{.kind = rt::ControlKind::Button,
                    .field = field::Ok,
                    .text = "OK",
                    .x = 8,
                    .y = 72,
                    .w = 68,
                    .h = 14,
                    .key = rt::key::Enter},
    rt::ControlSpec{.kind = rt::ControlKind::Button,
                    .field = field::Loeschen,
                    .text = "Code löschen",
                    .x = 86,
                    .y = 72,
                    .w = 68,
                    .h = 14},
    rt::ControlSpec{.kind = rt::ControlKind::Button,
                    .field = field::Abbrechen,
                    .text = "Abbrechen",
                    .x = 164,
                    .y = 72,
                    .w = 68,
                    .h = 14,
                    .closesWindow = true},
};
static_assert(rt::fieldsInCreationOrder(kControls, field::Count));
// The bound two are Code (s6) and Meldung (s60), the order in which UNTERRICHTSCODE hands over its
// Text<6> and Text<60>. The refusal from readCode() has 50 characters, so it fits.
static_assert(rt::boundCount(kControls) == 2);
}  // namespace codewindow

// The size leaves a margin of 8 at the right and below: 232 + 8 = 240, and the buttons end at 72 +
// 14 = 86, so 86 + 8 = 94.
inline constexpr rt::Layout kUnterrichtscodeWindow{
    .name = "UNTERRICHTSCODE$CODEWINDOW",
    .key = "quirn$lesson",
    .kind = rt::WindowKind::Plain,
    .title = "Unterrichtscode",
    .w = 240,
    .h = 94,
    .border = rt::Border::Dialog,
    .systemMenu = true,
    .centred = true,
    .controls = codewindow::kControls,
};
static_assert(rt::controlsInside(kUnterrichtscodeWindow));

}  // namespace tornavik::lesson
