// The layouts of the shell's own windows: the hints window and the splash, as data, in
// creation order (shell/fields.h names their fields).
#pragma once

#include <array>

#include "runtime/events.h"
#include "runtime/layout.h"
#include "shell/fields.h"

namespace tornavik::shell {

namespace hints {
// The region spans x 11 to 355 and y 10 to 60 and so encloses the starts of the three lines at y
// 14, 27 and 44; the button at y 67 stands below it. The lines and the button give no size, which
// leaves w and h at 0.
inline constexpr std::array kControls = {
    rt::ControlSpec{.kind = rt::ControlKind::Region,
                    .field = field::Frame,
                    .x = 11,
                    .y = 10,
                    .w = 344,
                    .h = 50},
    rt::ControlSpec{.kind = rt::ControlKind::Text,
                    .field = field::Zeile1,
                    .x = 13,
                    .y = 14,
                    .picture = "s100",
                    .bound = true,
                    .color = rt::Rgb{0x40, 0x00, 0x40}},
    rt::ControlSpec{.kind = rt::ControlKind::Text,
                    .field = field::Zeile2,
                    .x = 12,
                    .y = 27,
                    .picture = "s100",
                    .bound = true},
    rt::ControlSpec{.kind = rt::ControlKind::Text,
                    .field = field::Zeile3,
                    .x = 12,
                    .y = 44,
                    .picture = "s100",
                    .bound = true},
    rt::ControlSpec{
        .kind = rt::ControlKind::Button, .field = field::Ok, .text = "OK", .x = 174, .y = 67},
};
// The numbers run from Frame = 1 to Ok = 5 in the order of the array. A control added or moved
// here needs its number in shell/fields.h, and Count, changed with it.
static_assert(rt::fieldsInCreationOrder(kControls, field::Count));
// HINWEISE passes three texts to its window, one for each bound line; a change to this count needs
// the same change there.
static_assert(rt::boundCount(kControls) == 3);

inline constexpr rt::Layout kHints{
    .name = "HINWEISE$HWINDOW",
    .key = "quirn$quirn",
    .kind = rt::WindowKind::Plain,
    .title = "Hinweise",
    .w = 363,
    .h = 96,
    .border = rt::Border::Single,
    .controls = kControls,
};
// The region comes closest to the right edge: 11 + 344 = 355 of 363 units.
static_assert(rt::controlsInside(kHints));

}  // namespace hints

namespace splash {
// The credit line names what the program on this system is made with: Windows has no Qt,
// its windows are the system's own.
#if defined(_WIN32)
inline constexpr const char* kCredit = "Gebaut mit C++20 und der Windows-API";
#else
// The layout test takes its expected caption from this constant too, so one table serves both
// platforms.
inline constexpr const char* kCredit = "Gebaut mit C++20 und Qt 6";
#endif

// The two panels carry no field number, as no code addresses them. The inner one reaches from 7 to
// 198 across and 6 to 89 down, and title, picture and credit all lie within it. No control is
// bound, so SPLASHPROC hands its window an empty list.
inline constexpr std::array kControls = {
    rt::ControlSpec{.kind = rt::ControlKind::Panel,
                    .x = 0,
                    .y = 0,
                    .w = 204,
                    .h = 95,
                    .bevel = std::array{6, 0, 0}},
    rt::ControlSpec{.kind = rt::ControlKind::Panel,
                    .x = 7,
                    .y = 6,
                    .w = 191,
                    .h = 83,
                    .bevel = std::array{-2, 1, 0}},
    rt::ControlSpec{.kind = rt::ControlKind::Fixed,
                    .field = field::Title,
                    .text = "Tornavik",
                    .x = 10,
                    .y = 18,
                    .w = 182,
                    .h = 18,
                    .align = rt::Align::Center,
                    .font = {.family = "Arial", .points = 10, .weight = 700}},
    rt::ControlSpec{.kind = rt::ControlKind::Image,
                    .field = field::Picture,
                    .x = 14,
                    .y = 43,
                    .w = 178,
                    .h = 26,
                    .resource = "TEST.WMF",
                    // What the picture shows, for a learner who cannot see it.
                    .name = "Ein Rechenbrett mit bunten Perlen, daneben die Bits 1011 als "
                            "Lämpchen und als Signal, dazwischen „Zahlensysteme üben“ und "
                            "„in den Basen 2 bis 16“"},
    rt::ControlSpec{.kind = rt::ControlKind::Fixed,
                    .field = field::Credit,
                    .text = kCredit,
                    .x = 12,
                    .y = 76,
                    .w = 182,
                    .h = 10,
                    .align = rt::Align::Center},
};
// Count is 3 although the array has five controls: the panels without a number don't take part in
// the numbering.
static_assert(rt::fieldsInCreationOrder(kControls, field::Count));

// With no border and no title the panels are all the frame there is, so the window's size has to
// follow the outer panel's, 204 by 95.
inline constexpr rt::Layout kSplash{
    .name = "SPLASHPROC$WINDOW",
    .key = "quirn$splash",
    .kind = rt::WindowKind::Plain,
    .w = 204,
    .h = 95,  // the outer panel's height
    .border = rt::Border::None,
    .centred = true,
    .font = {.family = "MS Sans Serif", .points = 8, .weight = 400},
    .controls = kControls,
};

// The outer panel ends exactly on the window's edges, which still counts as inside.
static_assert(rt::controlsInside(kSplash));

}  // namespace splash

}  // namespace tornavik::shell
