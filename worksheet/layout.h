// The window "Arbeitsblatt" as layout data, in creation order: what the sheet asks
// (encoding or decoding), the base, the value range, how many tasks, the code, a message
// line, then "Drucken ..." and "Abbrechen". A plain window over the frame in the
// program's grey 3-D look and the system font.
#pragma once

#include <array>

#include "runtime/events.h"
#include "runtime/layout.h"

namespace tornavik::worksheet {

namespace blattwindow::field {
// Numbers run from 1 without a gap, in the order of kControls below. A control put in the middle
// shifts the numbers after it, and its array entry has to stand at the same place; the assertion
// under the array stops the build when the two disagree.
inline constexpr int Aufgabe = 1;
// The radio buttons directly follow their group, Codieren first and Decodieren second; the
// window's procedure takes button 2 as decoding.
inline constexpr int Codieren = 2;
inline constexpr int Decodieren = 3;
inline constexpr int BasisLabel = 4;
inline constexpr int Basis = 5;
inline constexpr int Wertebereich = 6;
// The order of these three carries meaning: the procedure passes the chosen button's number on as
// the request's range, so Bereich3 asks for range 3, 256 to 65535.
inline constexpr int Bereich1 = 7;
inline constexpr int Bereich2 = 8;
inline constexpr int Bereich3 = 9;
inline constexpr int AnzahlLabel = 10;
inline constexpr int Anzahl = 11;
inline constexpr int CodeLabel = 12;
inline constexpr int Code = 13;
inline constexpr int Meldung = 14;
inline constexpr int Drucken = 15;
inline constexpr int Abbrechen = 16;

// Equals the last number above, so it grows with each control added.
inline constexpr int Count = 16;
}  // namespace blattwindow::field

namespace blattwindow {
using rt::ControlKind;
// A bound control shares a variable with the window's procedure, and the text pictures fit those
// variables: s6 for a Text<6>, s60 for a Text<60>. A group's text takes the value of the chosen
// button, the longest being 65535 with five characters. Drucken has no closesWindow, so the
// procedure can refuse an entry and stay open; Abbrechen carries it and has no branch there.
inline constexpr std::array kControls = {
    rt::ControlSpec{.kind = ControlKind::Option, .field = field::Aufgabe, .text = "Aufgabe",
                    .x = 8, .y = 6, .w = 120, .h = 44, .bound = true, .boxed = true},
    rt::ControlSpec{.kind = ControlKind::Radio, .field = field::Codieren, .text = "   Codieren",
                    .x = 16, .y = 20, .w = 100, .h = 10, .parent = field::Aufgabe, .value = "1"},
    rt::ControlSpec{.kind = ControlKind::Radio, .field = field::Decodieren,
                    .text = "   Decodieren", .x = 16, .y = 33, .w = 100, .h = 10,
                    .parent = field::Aufgabe, .value = "2"},
    rt::ControlSpec{.kind = ControlKind::Fixed, .field = field::BasisLabel, .text = "Zahlenbasis",
                    .x = 140, .y = 14, .w = 50, .h = 10},
    rt::ControlSpec{.kind = ControlKind::Entry, .field = field::Basis, .x = 194, .y = 12,
                    .w = 20, .h = 12, .picture = "N2", .bound = true},
    rt::ControlSpec{.kind = ControlKind::Option, .field = field::Wertebereich,
                    .text = "Wertebereich", .x = 8, .y = 54, .w = 120, .h = 56, .bound = true,
                    .boxed = true},
    rt::ControlSpec{.kind = ControlKind::Radio, .field = field::Bereich1, .text = "   1 .. 15",
                    .x = 16, .y = 68, .w = 100, .h = 10, .parent = field::Wertebereich,
                    .value = "15"},
    rt::ControlSpec{.kind = ControlKind::Radio, .field = field::Bereich2, .text = "   16 .. 255",
                    .x = 16, .y = 81, .w = 100, .h = 10, .parent = field::Wertebereich,
                    .value = "255"},
    rt::ControlSpec{.kind = ControlKind::Radio, .field = field::Bereich3,
                    .text = "   256 .. 65535", .x = 16, .y = 94, .w = 100, .h = 10,
                    .parent = field::Wertebereich, .value = "65535"},
    rt::ControlSpec{.kind = ControlKind::Fixed, .field = field::AnzahlLabel,
                    .text = "Aufgaben (1 bis 30)", .x = 140, .y = 36, .w = 80, .h = 10},
    rt::ControlSpec{.kind = ControlKind::Entry, .field = field::Anzahl, .x = 222, .y = 34,
                    .w = 20, .h = 12, .picture = "N2", .bound = true},
    rt::ControlSpec{.kind = ControlKind::Fixed, .field = field::CodeLabel,
                    .text = "Unterrichtscode", .x = 140, .y = 58, .w = 64, .h = 10},
    rt::ControlSpec{.kind = ControlKind::Entry, .field = field::Code, .x = 206, .y = 56,
                    .w = 36, .h = 12, .picture = "s6", .bound = true, .align = rt::Align::Right},
    rt::ControlSpec{.kind = ControlKind::Text, .field = field::Meldung, .x = 8, .y = 116,
                    .w = 240, .h = 10, .picture = "s60", .bound = true, .announce = 1},
    rt::ControlSpec{.kind = ControlKind::Button, .field = field::Drucken, .text = "Drucken ...",
                    .x = 140, .y = 94, .w = 50, .h = 14, .key = rt::key::Enter},
    rt::ControlSpec{.kind = ControlKind::Button, .field = field::Abbrechen, .text = "Abbrechen",
                    .x = 196, .y = 94, .w = 50, .h = 14, .closesWindow = true},
};
static_assert(rt::fieldsInCreationOrder(kControls, field::Count));
// The six are Aufgabe, Basis, Wertebereich, Anzahl, Code and Meldung, for which the procedure
// passes one variable each. Binding a seventh control stops the build here until the count is
// changed, a reminder to extend that list at the same position.
static_assert(rt::boundCount(kControls) == 6);
}  // namespace blattwindow

inline constexpr rt::Layout kArbeitsblattWindow{
    .name = "ARBEITSBLATT$BLATTWINDOW",
    .key = "quirn$blatt",
    .kind = rt::WindowKind::Plain,
    .title = "Arbeitsblatt",
    .w = 256,
    .h = 134,
    .border = rt::Border::Dialog,
    .systemMenu = true,
    .centred = true,
    .controls = blattwindow::kControls,
};
// Far edges count too: the message line ends at 8 + 240 = 248 of 256 across and at 116 + 10 = 126
// of 134 down.
static_assert(rt::controlsInside(kArbeitsblattWindow));

}  // namespace tornavik::worksheet
