// The calculator's two windows as layout data (layout key "Quirn$trechner"): the
// calculator TRWINDOW and its help window HILFEWINDOW. Field numbers are the ones the
// procedures in taschenrechner.cpp address; the controls are listed in creation order,
// which is field order, so the bound ones take the variables in that order.
#pragma once

#include <array>
#include <cstddef>

#include "runtime/events.h"
#include "runtime/layout.h"

namespace tornavik::calculator {

namespace trwindow {

inline constexpr int kAnzeige = 6;
inline constexpr int kGespeichertLabel = 10;

// Field of the text and of the button for power k (from 0) of the column.
inline constexpr std::array<int, 16> kPowerText = {7,  13, 17, 19, 25, 32, 34, 41,
                                                   42, 45, 47, 50, 52, 54, 56, 58};
inline constexpr std::array<int, 16> kPowerButton = {8,  12, 18, 27, 26, 33, 35, 40,
                                                     46, 48, 51, 53, 55, 60, 57, 59};

inline constexpr rt::Font kArial8{"Arial", 8};
inline constexpr rt::Font kArial8Bold{"Arial", 8, 700};
inline constexpr rt::Font kArial9Bold{"Arial", 9, 700};
inline constexpr rt::Rgb kLightGrey{0xDA, 0xDA, 0xDA};

constexpr rt::ControlSpec key(int field, std::string_view text, int x, int y, int code,
                              rt::Font font = {}, int w = 15) {
    return {.kind = rt::ControlKind::Button,
            .field = field,
            .text = text,
            .x = x,
            .y = y,
            .w = w,
            .h = 15,
            .font = font,
            .key = code};
}

constexpr rt::ControlSpec digit(int field, int d, int x, int y) {
    constexpr std::array<std::string_view, 10> kCaption = {"0", "1", "2", "3", "4",
                                                           "5", "6", "7", "8", "9"};
    return key(field, kCaption[static_cast<std::size_t>(d)], x, y, rt::key::Numpad0 + d);
}

// k from 0; the 15th power's text sits one unit further right.
constexpr rt::ControlSpec powerText(std::size_t k, int y) {
    return {.kind = rt::ControlKind::Text,
            .field = kPowerText[k],
            .x = k == 14 ? 129 : 128,
            .y = y,
            .picture = k == 0 || k == 15 ? "s6" : "S6",
            .bound = true,
            .align = rt::Align::Center,
            .font = kArial9Bold};
}

constexpr rt::ControlSpec powerButton(std::size_t k, int y) {
    return {.kind = rt::ControlKind::Button,
            .field = kPowerButton[k],
            .x = 155,
            .y = y,
            .w = 15,
            .h = 8};
}

inline constexpr std::array kControls = {
    rt::ControlSpec{.kind = rt::ControlKind::Region,
                    .field = 1,
                    .x = 3,
                    .y = 6,
                    .w = 171,
                    .h = 12,
                    .background = kLightGrey,
                    .bevel = std::array<int, 3>{-2, 1, 0}},
    rt::ControlSpec{.kind = rt::ControlKind::Text,
                    .field = 2,
                    .x = 5,
                    .y = 8,
                    .w = 166,
                    .h = 8,
                    .picture = "s255",
                    .bound = true,
                    .font = kArial8,
                    .background = kLightGrey},
    rt::ControlSpec{
        .kind = rt::ControlKind::Panel, .field = 3, .x = 5, .y = 25, .w = 105, .h = 175},
    rt::ControlSpec{.kind = rt::ControlKind::Text,
                    .field = 4,
                    .x = 6,
                    .y = 27,
                    .picture = "s27",
                    .bound = true,
                    .align = rt::Align::Center,
                    .font = {"Arial Black", 8}},
    rt::ControlSpec{.kind = rt::ControlKind::Fixed,
                    .field = 5,
                    .text = "Potenzen zur Basis",
                    .x = 113,
                    .y = 26,
                    .font = {"Arial", 8, 400}},
    rt::ControlSpec{.kind = rt::ControlKind::Entry,
                    .field = kAnzeige,
                    .x = 20,
                    .y = 39,
                    .picture = "s16",
                    .bound = true,
                    .align = rt::Align::Center,
                    .background = rt::Rgb{0xFF, 0xFF, 0xFF},
                    .disabled = true},
    powerText(0, 40),
    powerButton(0, 40),
    rt::ControlSpec{.kind = rt::ControlKind::Text,
                    .field = 9,
                    .x = 161,
                    .y = 26,
                    .picture = "s2",
                    .bound = true,
                    .align = rt::Align::Left,
                    .font = kArial9Bold},
    rt::ControlSpec{.kind = rt::ControlKind::Fixed,
                    .field = kGespeichertLabel,
                    .text = "Gespeichert:",
                    .x = 13,
                    .y = 54,
                    .font = kArial8},
    rt::ControlSpec{.kind = rt::ControlKind::Text,
                    .field = 11,
                    .x = 46,
                    .y = 54,
                    .picture = "s16",
                    .bound = true,
                    .align = rt::Align::Left,
                    .font = kArial8Bold,
                    .color = rt::Rgb{0xFF, 0x00, 0x00}},
    powerButton(1, 51),
    powerText(1, 51),
    key(14, "M", 34, 62, rt::key::LetterA + ('M' - 'A')),
    key(15, "MR", 54, 62, rt::key::LetterA + ('R' - 'A')),
    key(16, "C", 86, 62, rt::key::Esc),
    powerText(2, 62),
    powerButton(2, 63),
    powerText(3, 73),
    key(20, "F1", 13, 62, 0),
    digit(21, 7, 13, 83),
    digit(22, 8, 34, 83),
    digit(23, 9, 54, 83),
    key(24, "DIV", 86, 83, rt::key::Divide),
    powerText(4, 84),
    powerButton(4, 85),
    powerButton(3, 73),
    digit(28, 4, 13, 104),
    digit(29, 5, 34, 104),
    digit(30, 6, 54, 104),
    key(31, "*", 86, 104, rt::key::Multiply, {"Arial Black", 14}),
    powerText(5, 95),
    powerButton(5, 96),
    powerText(6, 106),
    powerButton(6, 107),
    digit(36, 1, 13, 126),
    digit(37, 2, 34, 126),
    digit(38, 3, 54, 126),
    key(39, "-", 86, 126, rt::key::Subtract, {"Arial Black", 16}),
    powerButton(7, 118),
    powerText(7, 117),
    powerText(8, 128),
    digit(43, 0, 13, 149),
    key(44, "+", 86, 149, rt::key::Add, {"Arial Black", 16}),
    powerText(9, 139),
    powerButton(8, 129),
    powerText(10, 150),
    powerButton(9, 140),
    key(49, "MOD", 86, 170, rt::key::Alt + rt::key::Divide, kArial8Bold),
    powerText(11, 161),
    powerButton(10, 151),
    powerText(12, 172),
    powerButton(11, 162),
    powerText(13, 183),
    powerButton(12, 173),
    powerText(14, 194),
    powerButton(14, 195),
    powerText(15, 204),
    powerButton(15, 205),
    powerButton(13, 184),
    key(61, "y^x", 62, 170, 0, kArial8Bold),
    key(62, "=", 34, 149, rt::key::Enter, {"Arial Black"}, 36),
};

}  // namespace trwindow

inline constexpr rt::Layout kTrWindow{
    .name = "TASCHENRECHNER$TRWINDOW",
    .key = "Quirn$trechner",
    .kind = rt::WindowKind::MdiChild,
    .title = "Der Mevo - Rechner",
    .w = 177,
    .h = 217,
    .border = rt::Border::Dialog,
    .systemMenu = true,
    .icon = "MYICON.ICO",
    .controls = trwindow::kControls,
};

namespace hilfewindow {

inline constexpr int kOk = 8;

constexpr rt::ControlSpec line(int field, int y, bool black = true) {
    return {.kind = rt::ControlKind::Text,
            .field = field,
            .x = 9,
            .y = y,
            .w = 335,
            .h = 10,
            .picture = "s100",
            .bound = true,
            .font = {"Arial", 10, 700},
            .color = black ? std::optional<rt::Rgb>(rt::Rgb{}) : std::nullopt};
}

inline constexpr std::array kControls = {
    line(1, 5),
    line(2, 20),
    line(3, 35),
    line(4, 50),
    line(5, 65),
    line(6, 80),
    // The last line names no colour; it takes the window's.
    line(7, 107, false),
    rt::ControlSpec{.kind = rt::ControlKind::Button,
                    .field = kOk,
                    .text = "Ok",
                    .x = 141,
                    .y = 124,
                    .closesWindow = true},
};

}  // namespace hilfewindow

inline constexpr rt::Layout kHilfeWindow{
    .name = "OEFFNEHILFEWINDOW$HILFEWINDOW",
    .key = "Quirn$trechner",
    .kind = rt::WindowKind::Plain,
    .title = "Erläuterungen zum Taschenrechner",
    .w = 396,
    .h = 146,
    .border = rt::Border::Dialog,
    .centred = true,
    .font = {"Arial", 8, 700},
    .background = rt::Rgb{0xE9, 0xE9, 0xE9},
    .textColor = rt::Rgb{0x40, 0x00, 0x40},
    .controls = hilfewindow::kControls,
};

namespace detail {

// Creation order must be field order 1, 2, 3, ...: the procedures rely on it for binding.
template <std::size_t N>
constexpr bool fieldsInOrder(const std::array<rt::ControlSpec, N>& controls) {
    for (std::size_t i = 0; i < N; ++i) {
        if (controls[i].field != static_cast<int>(i) + 1) return false;
    }
    return true;
}

template <std::size_t N>
constexpr int boundCount(const std::array<rt::ControlSpec, N>& controls) {
    int n = 0;
    for (const auto& c : controls)
        n += c.bound ? 1 : 0;
    return n;
}

static_assert(fieldsInOrder(trwindow::kControls));
static_assert(boundCount(trwindow::kControls) == 21);
static_assert(fieldsInOrder(hilfewindow::kControls));
static_assert(boundCount(hilfewindow::kControls) == 7);

}  // namespace detail

}  // namespace tornavik::calculator
