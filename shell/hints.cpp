// The hints window: two fixed hints and an "OK" button.
#include <array>

#include "runtime/text.h"
#include "runtime/window.h"
#include "shell/fields.h"
#include "shell/procedures.h"

namespace tornavik::shell {
namespace {

using rt::ControlKind;
using rt::ControlSpec;
namespace field = hints::field;

constexpr std::array kControls = {
    ControlSpec{
        .kind = ControlKind::Region, .field = field::Frame, .x = 11, .y = 10, .w = 344, .h = 50},
    ControlSpec{.kind = ControlKind::Text,
                .field = field::Zeile1,
                .x = 13,
                .y = 14,
                .picture = "s100",
                .bound = true,
                .color = rt::Rgb{0x40, 0x00, 0x40}},
    ControlSpec{.kind = ControlKind::Text,
                .field = field::Zeile2,
                .x = 12,
                .y = 27,
                .picture = "s100",
                .bound = true},
    ControlSpec{.kind = ControlKind::Text,
                .field = field::Zeile3,
                .x = 12,
                .y = 44,
                .picture = "s100",
                .bound = true},
    ControlSpec{.kind = ControlKind::Button, .field = field::Ok, .text = "OK", .x = 174, .y = 67},
};
static_assert(rt::fieldsInCreationOrder(kControls, field::Count));
static_assert(rt::boundCount(kControls) == 3);

constexpr rt::Layout kHints{
    .name = "HINWEISE$HWINDOW",
    .key = "quirn$quirn",
    .kind = rt::WindowKind::Plain,
    .title = "Hinweise",
    .w = 363,
    .h = 96,
    .border = rt::Border::Single,
    .controls = kControls,
};
static_assert(rt::controlsInside(kHints));

}  // namespace

void HINWEISE() {
    rt::Text<100> Zeile1;
    rt::Text<100> Zeile2;
    rt::Text<100> Zeile3;
    rt::Window window(kHints, {Zeile1, Zeile2, Zeile3});
    Zeile1 = "Das Programm geht davon aus, dass unter Windows95 kleine Schriften eingestellt sind.";
    Zeile2 = "Hinweise zum Gebrauch des Taschenrechners erh\xE4lt man durch die Taste F1 auf dem TR.";
    Zeile3.blank();
    window.open();
    window.run([&](const rt::Event& e) {
        return e.accepted() == field::Ok ? rt::Loop::Break : rt::Loop::Continue;
    });
    window.close();
}

}  // namespace tornavik::shell
