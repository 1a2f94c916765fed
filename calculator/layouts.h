// The calculator's two windows as layout data (layout key "Quirn$trechner"): the
// calculator TRWINDOW and its help window HILFEWINDOW, and what each key of the
// calculator does. The controls are listed in creation order, which is field order
// (calculator/fields.h), so the bound ones take the variables in that order.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "calculator/engine.h"
#include "calculator/fields.h"
#include "runtime/events.h"
#include "runtime/layout.h"

namespace tornavik::calculator {

namespace trwindow {

// No weight is given here, so this font keeps the default of rt::Font, while the two bold ones
// below name 700.
inline constexpr rt::Font kArial8{"Arial", 8};
inline constexpr rt::Font kArial8Bold{"Arial", 8, 700};
// Shared by the powers column and the base above it, so the two change together.
inline constexpr rt::Font kArial9Bold{"Arial", 9, 700};
// The tape's region and the tape text on it both take this grey; changing one alone would make the
// text stand out as a box inside its frame.
inline constexpr rt::Rgb kLightGrey{0xDA, 0xDA, 0xDA};
// The tape and the display show the operators as symbols; a screen reader would say
// "Prozent" and "Schrägstrich".
inline constexpr std::array<rt::SpokenSymbol, 2> kOperatorWords = {
    {{'%', "MOD"}, {'/', "DIV"}}};

// Builds one push button of the key panel. The height is always 15 and the width is 15 unless
// given; only "=" passes its own, 36. The name is for keys whose caption says too little when read
// aloud, such as "M" for "Speichern"; digits leave it empty. What the button does is not set here
// but in kKeys, which refers to it by field.
constexpr rt::ControlSpec key(int field, std::string_view text, int x, int y, int code,
                              rt::Font font = {}, int w = 15, std::string_view name = {}) {
    // Members not named in this list keep the defaults of ControlSpec, so these buttons are not
    // bound and take no variable.
    return {.kind = rt::ControlKind::Button,
            .field = field,
            .text = text,
            .x = x,
            .y = y,
            .w = w,
            .h = 15,
            .font = font,
            .key = code,
            .name = name};
}

// The field of digit d's key.
inline constexpr std::array<int, 10> kDigitKey = {
    field::Ziffer0, field::Ziffer1, field::Ziffer2, field::Ziffer3, field::Ziffer4,
    field::Ziffer5, field::Ziffer6, field::Ziffer7, field::Ziffer8, field::Ziffer9};

// Builds digit d's button from d alone, so that field, caption and keyboard code cannot drift
// apart. For d = 7 that is field 21, caption "7" and code Numpad0 + 7. d must be 0 to 9; while
// kControls is built, any other value indexes past the tables and does not compile.
constexpr rt::ControlSpec digit(int d, int x, int y) {
    // The array is local, but its views point to string literals, which live as long as the
    // program, so a caption taken from it stays valid after the return.
    constexpr std::array<std::string_view, 10> kCaption = {"0", "1", "2", "3", "4",
                                                           "5", "6", "7", "8", "9"};
    const auto k = static_cast<std::size_t>(d);
    // The sum relies on the keypad codes following each other without a gap from Numpad0 on.
    return key(kDigitKey[k], kCaption[k], x, y, rt::key::Numpad0 + d);
}

// k from 0; the 15th power's text sits one unit further right.
constexpr rt::ControlSpec powerText(std::size_t k, int y) {
    // Bound, so each power takes one variable. The numbers in kPowerText rise with k, so the
    // powers are bound in order of k, though not in one run: power 0 (field 7) comes before the
    // base (9) and the memory (11), and power 1 (13) after them.
    return {.kind = rt::ControlKind::Text,
            .field = kPowerText[k],
            .x = k == 14 ? 129 : 128,
            .y = y,
            .picture = k == 0 || k == 15 ? "s6" : "S6",
            .bound = true,
            .align = rt::Align::Center,
            .font = kArial9Bold};
}

// What a screen reader calls power k's button: the power it takes with its value (its
// text's field), in the base the column was built for: the column's first power ("{13}"),
// not the base beside it, which follows a base changed elsewhere at once.
inline constexpr std::array<std::string_view, 16> kPowerButtonName = {
    "{13} hoch 0 = {7} übernehmen",   "{13} hoch 1 = {13} übernehmen",
    "{13} hoch 2 = {17} übernehmen",  "{13} hoch 3 = {19} übernehmen",
    "{13} hoch 4 = {25} übernehmen",  "{13} hoch 5 = {32} übernehmen",
    "{13} hoch 6 = {34} übernehmen",  "{13} hoch 7 = {41} übernehmen",
    "{13} hoch 8 = {42} übernehmen",  "{13} hoch 9 = {45} übernehmen",
    "{13} hoch 10 = {47} übernehmen", "{13} hoch 11 = {50} übernehmen",
    "{13} hoch 12 = {52} übernehmen", "{13} hoch 13 = {54} übernehmen",
    "{13} hoch 14 = {56} übernehmen", "{13} hoch 15 = {58} übernehmen",
};

// Whether `name` puts in what field `field` shows.
constexpr bool putsInField(std::string_view name, int field) {
    // Twelve characters hold the longest case exactly: ten digits of a 32-bit int and two braces.
    // There is no room for a terminator and none is needed, because the view below carries its
    // length.
    char text[12] = {};
    std::size_t at = sizeof text;
    // The text is built from the back, since the division yields the last digit first. Field 13
    // puts "}" at index 11, "3" at 10, "1" at 9 and "{" at 8.
    text[--at] = '}';
    do {
        // The body runs once even for 0, which gives "{0}". The field must not be negative, or the
        // remainder would not be a digit.
        text[--at] = static_cast<char>('0' + field % 10);
        field /= 10;
    } while (field > 0);
    // The braces are part of what is searched for, so field 7 is not found inside "{47}".
    text[--at] = '{';
    return name.find(std::string_view(text + at, sizeof text - at)) != std::string_view::npos;
}

// Checks the field numbers typed by hand into the names against kPowerText: each name must contain
// the field of power 1, which shows the base, and that of its own power. For k = 1 both are field
// 13. The exponent written after "hoch" is not compared.
constexpr bool powerButtonNamesFit() {
    for (std::size_t k = 0; k < kPowerButtonName.size(); ++k) {
        if (!putsInField(kPowerButtonName[k], kPowerText[1]) ||
            !putsInField(kPowerButtonName[k], kPowerText[k]))
            return false;
    }
    return true;
}
// Evaluated while compiling, so renumbering a power's text without changing its spoken name stops
// the build.
static_assert(powerButtonNamesFit());

// Builds the small button beside power k. It has no caption, so its name is all that describes it.
// The rows lie about 11 units apart, which leaves room for a height of 8. Unlike the texts, the
// button fields do not rise with k: power 3 has field 27 and power 4 has 26.
constexpr rt::ControlSpec powerButton(std::size_t k, int y) {
    return {.kind = rt::ControlKind::Button,
            .field = kPowerButton[k],
            .x = 155,
            .y = y,
            .w = 15,
            .h = 8,
            .name = kPowerButtonName[k]};
}

// Position in this list is meaning: the entry at index i has field i + 1, and the bound entries
// take their variables in this order. It is not the order on the screen, which is why power texts
// and buttons stand between the keys and F1 comes after power 3. Inserting or moving an entry
// means renumbering fields.h, kPowerText, kPowerButton and the numbers in kPowerButtonName, and
// matching the order of the bound variables.
inline constexpr std::array kControls = {
    rt::ControlSpec{.kind = rt::ControlKind::Region,
                    .field = field::TapeRegion,
                    .x = 3,
                    .y = 6,
                    .w = 171,
                    .h = 12,
                    .background = kLightGrey,
                    .bevel = std::array<int, 3>{-2, 1, 0}},
    rt::ControlSpec{.kind = rt::ControlKind::Text,
                    .field = field::Rechenweg,
                    .x = 5,
                    .y = 8,
                    .w = 166,
                    .h = 8,
                    .picture = "s255",
                    .bound = true,
                    .font = kArial8,
                    .background = kLightGrey,
                    .name = "Rechenweg",
                    .announce = 3,
                    .spoken = kOperatorWords},
    rt::ControlSpec{.kind = rt::ControlKind::Panel,
                    .field = field::KeyPanel,
                    .x = 5,
                    .y = 25,
                    .w = 105,
                    .h = 175},
    rt::ControlSpec{.kind = rt::ControlKind::Text,
                    .field = field::Meldung,
                    .x = 6,
                    .y = 27,
                    .picture = "s27",
                    .bound = true,
                    .align = rt::Align::Center,
                    .font = {"Arial Black", 8},
                    .name = "Meldung",
                    .announce = 2},
    rt::ControlSpec{.kind = rt::ControlKind::Fixed,
                    .field = field::PowersLabel,
                    .text = "Potenzen zur Basis",
                    .x = 113,
                    .y = 26,
                    .font = {"Arial", 8, 400}},
    rt::ControlSpec{.kind = rt::ControlKind::Entry,
                    .field = field::Anzeige,
                    .x = 20,
                    .y = 39,
                    .picture = "s16",
                    .bound = true,
                    .align = rt::Align::Center,
                    .background = rt::Rgb{0xFF, 0xFF, 0xFF},
                    .disabled = true,
                    .name = "Anzeige",
                    .announce = 1,
                    .spoken = kOperatorWords},
    powerText(0, 40),
    powerButton(0, 40),
    rt::ControlSpec{.kind = rt::ControlKind::Text,
                    .field = field::Basis,
                    .x = 161,
                    .y = 26,
                    .picture = "s2",
                    .bound = true,
                    .align = rt::Align::Left,
                    .font = kArial9Bold,
                    .announce = 4,
                    .announceChangesOnly = true},
    rt::ControlSpec{.kind = rt::ControlKind::Fixed,
                    .field = field::GespeichertLabel,
                    .text = "Gespeichert:",
                    .x = 13,
                    .y = 54,
                    .font = kArial8},
    rt::ControlSpec{.kind = rt::ControlKind::Text,
                    .field = field::Speicher,
                    .x = 46,
                    .y = 54,
                    .picture = "s16",
                    .bound = true,
                    .align = rt::Align::Left,
                    .font = kArial8Bold,
                    .color = rt::Rgb{0xFF, 0x00, 0x00}},
    powerButton(1, 51),
    powerText(1, 51),
    key(field::Speichern, "M", 34, 62, rt::key::LetterA + ('M' - 'A'), {}, 15, "Speichern"),
    key(field::Abrufen, "MR", 54, 62, rt::key::LetterA + ('R' - 'A'), {}, 15, "Abrufen"),
    key(field::Loeschen, "C", 86, 62, rt::key::Esc, {}, 15, "Löschen"),
    powerText(2, 62),
    powerButton(2, 63),
    powerText(3, 73),
    key(field::Hilfe, "F1", 13, 62, 0, {}, 15, "Erläuterungen"),
    digit(7, 13, 83),
    digit(8, 34, 83),
    digit(9, 54, 83),
    key(field::Div, "DIV", 86, 83, rt::key::Divide, {}, 15, "Ganzzahlige Division"),
    powerText(4, 84),
    powerButton(4, 85),
    powerButton(3, 73),
    digit(4, 13, 104),
    digit(5, 34, 104),
    digit(6, 54, 104),
    key(field::Mal, "*", 86, 104, rt::key::Multiply, {"Arial Black", 14}),
    powerText(5, 95),
    powerButton(5, 96),
    powerText(6, 106),
    powerButton(6, 107),
    digit(1, 13, 126),
    digit(2, 34, 126),
    digit(3, 54, 126),
    key(field::Minus, "-", 86, 126, rt::key::Subtract, {"Arial Black", 16}),
    powerButton(7, 118),
    powerText(7, 117),
    powerText(8, 128),
    digit(0, 13, 149),
    key(field::Plus, "+", 86, 149, rt::key::Add, {"Arial Black", 16}),
    powerText(9, 139),
    powerButton(8, 129),
    powerText(10, 150),
    powerButton(9, 140),
    key(field::Mod, "MOD", 86, 170, rt::key::Alt + rt::key::Divide, kArial8Bold, 15,
        "Rest der Division"),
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
    key(field::Hoch, "y^x", 62, 170, 0, kArial8Bold, 15, "Potenz"),
    key(field::Gleich, "=", 34, 149, rt::key::Enter, {"Arial Black"}, 36),
};

}  // namespace trwindow

// Sizes are in the same units as the controls. The tape's region reaches 3 + 171 = 174 of the 177
// across, and the button of power 15 reaches 205 + 8 = 213 of the 217 down, so there is little
// room to move either.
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

// Line n (from 1) of the help text.
constexpr rt::ControlSpec line(int n, int y, bool black = true) {
    // Line n takes field n, as Zeile1 is 1. The explicit optional in the colour gives both
    // branches of the conditional one type; a bare Rgb and nullopt have none in common and would
    // not compile.
    return {.kind = rt::ControlKind::Text,
            .field = field::Zeile1 + n - 1,
            .x = 9,
            .y = y,
            .w = 335,
            .h = 10,
            .picture = "s100",
            .bound = true,
            .font = {"Arial", 10, 700},
            .color = black ? std::optional<rt::Rgb>(rt::Rgb{}) : std::nullopt};
}

// The lines must come first and in order, since line n is field n and takes the nth variable; the
// button follows as field 8.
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
                    .field = field::Ok,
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

static_assert(rt::controlsInside(kTrWindow));
static_assert(rt::controlsInside(kHilfeWindow));
// keysMatchTheLayout below finds a control at index field - 1 and so depends on this order.
static_assert(rt::fieldsInCreationOrder(trwindow::kControls, trwindow::field::Count));
// The 16 powers plus tape, message, display, base and memory. Whoever changes this number must
// also change the list of variables bound to the window.
static_assert(rt::boundCount(trwindow::kControls) == 21);
static_assert(rt::fieldsInCreationOrder(hilfewindow::kControls, hilfewindow::field::Count));
// The seven text lines; the Ok button is not bound.
static_assert(rt::boundCount(hilfewindow::kControls) == 7);

// What each key of the calculator does, apart from the power keys, which take power k of
// the column (trwindow::kPowerButton). The procedure, the learner sessions and the
// fuzzer all read this table.
struct Key {
    // Numbered from 1, as in fields.h.
    int field;
    // Handed to press() together with the symbol.
    Operation op;
    // press() takes a digit's value as symbol - '0', so '7' gives 7. An operator's symbol goes on
    // to the engine, which computes by it and writes it to display and tape; one its switch does
    // not know ends in kFehlerhafteEingabe. For the other operations press() ignores it.
    char symbol;  // a digit's or an operator's own; "=", "C", "M", "R" and "?" name the rest
};
// Ten digits, six operators and five others. A size larger than the list would leave an entry with
// field 0, whose index falls outside kControls, and keysMatchTheLayout would no longer compile.
inline constexpr std::array<Key, 21> kKeys = {{
    {trwindow::field::Ziffer0, Operation::Digit, '0'},
    {trwindow::field::Ziffer1, Operation::Digit, '1'},
    {trwindow::field::Ziffer2, Operation::Digit, '2'},
    {trwindow::field::Ziffer3, Operation::Digit, '3'},
    {trwindow::field::Ziffer4, Operation::Digit, '4'},
    {trwindow::field::Ziffer5, Operation::Digit, '5'},
    {trwindow::field::Ziffer6, Operation::Digit, '6'},
    {trwindow::field::Ziffer7, Operation::Digit, '7'},
    {trwindow::field::Ziffer8, Operation::Digit, '8'},
    {trwindow::field::Ziffer9, Operation::Digit, '9'},
    {trwindow::field::Div, Operation::Operator, '/'},
    {trwindow::field::Mal, Operation::Operator, '*'},
    {trwindow::field::Minus, Operation::Operator, '-'},
    {trwindow::field::Plus, Operation::Operator, '+'},
    {trwindow::field::Mod, Operation::Operator, '%'},
    {trwindow::field::Hoch, Operation::Operator, '^'},
    {trwindow::field::Gleich, Operation::Equals, '='},
    {trwindow::field::Loeschen, Operation::Clear, 'C'},
    {trwindow::field::Speichern, Operation::Store, 'M'},
    {trwindow::field::Abrufen, Operation::Recall, 'R'},
    {trwindow::field::Hilfe, Operation::Help, '?'},
}};

// The key with this field, or none.
constexpr const Key* keyAt(int field) {
    // Iterating by reference matters: the address returned is that of the table's entry and stays
    // valid, where a copy would be gone after the return.
    for (const Key& k : kKeys) {
        if (k.field == field) return &k;
    }
    // Reached for the power buttons too, as they are not in the table, so a caller has to test for
    // null before using the result.
    return nullptr;
}

// Every key of the table is a button of the calculator, and a digit's key is captioned
// with its digit.
constexpr bool keysMatchTheLayout() {
    for (const Key& k : kKeys) {
        // Field 21, the key "7", is found at index 20.
        const rt::ControlSpec& c = trwindow::kControls[static_cast<std::size_t>(k.field - 1)];
        if (c.kind != rt::ControlKind::Button) return false;
        // Only digits are compared, because operator captions may differ from their symbols: "DIV"
        // stands for '/', "MOD" for '%' and "y^x" for '^'. The view covers just the one character,
        // which has no terminator.
        if (k.op == Operation::Digit && c.text != std::string_view(&k.symbol, 1)) return false;
    }
    return true;
}
static_assert(keysMatchTheLayout());

}  // namespace tornavik::calculator
