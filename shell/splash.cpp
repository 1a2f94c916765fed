// The splash: a borderless window with the title and a picture, gone after 15 seconds,
// on a plain click, at the first menu choice or when the frame closes.
#include <array>

#include "runtime/window.h"
#include "shell/fields.h"
#include "shell/procedures.h"

namespace tornavik::shell {
namespace {

using rt::ControlKind;
using rt::ControlSpec;
namespace field = splash::field;

constexpr std::array kControls = {
    ControlSpec{.kind = ControlKind::Panel,
                .x = 0,
                .y = 0,
                .w = 204,
                .h = 95,
                .bevel = std::array{6, 0, 0}},
    ControlSpec{.kind = ControlKind::Panel,
                .x = 7,
                .y = 6,
                .w = 191,
                .h = 83,
                .bevel = std::array{-2, 1, 0}},
    ControlSpec{.kind = ControlKind::Fixed,
                .field = field::Title,
                .text = "Tornavik",
                .x = 10,
                .y = 18,
                .w = 182,
                .h = 18,
                .align = rt::Align::Center,
                .font = {.family = "Arial", .points = 10, .weight = 700}},
    ControlSpec{.kind = ControlKind::Image,
                .field = field::Picture,
                .x = 14,
                .y = 43,
                .w = 178,
                .h = 26,
                .resource = "TEST.WMF",
                // What the picture shows, for a learner who cannot see it.
                .name = "Ein Rechenbrett mit bunten Perlen, daneben die Bits 1011 als "
                        "Lämpchen und als Signal, dazwischen „Tornavik – gebaut mit C++20 "
                        "und Qt 6“"},
    ControlSpec{.kind = ControlKind::Fixed,
                .field = field::Credit,
                .text = "Gebaut mit C++20 und Qt 6",
                .x = 12,
                .y = 76,
                .w = 182,
                .h = 10,
                .align = rt::Align::Center},
};
static_assert(rt::fieldsInCreationOrder(kControls, field::Count));

constexpr rt::Layout kSplash{
    .name = "SPLASHPROC$WINDOW",
    .key = "quirn$splash",
    .kind = rt::WindowKind::Plain,
    .w = 204,
    .h = 94,
    .border = rt::Border::None,
    .centred = true,
    .font = {.family = "MS Sans Serif", .points = 8, .weight = 400},
    .controls = kControls,
};

constexpr int kShowFor = 1500;  // hundredths of a second

}  // namespace

void SPLASHPROC() {
    rt::Window window(kSplash, {});
    window.open();
    window.setTimer(kShowFor);
    window.alertKey(rt::key::LeftButton);
    window.alertKey(rt::key::LeftDouble);
    window.alertKey(rt::key::RightButton);
    window.run([&](const rt::Event& e) {
        const bool plainClick = e.code == rt::EventCode::AlertKey &&
                                (e.key == rt::key::LeftButton || e.key == rt::key::LeftDouble ||
                                 e.key == rt::key::RightButton);
        if (plainClick || e.code == rt::EventCode::Timer) {
            rt::postEvent(rt::EventCode::CloseWindow, 0);
        }
        return rt::Loop::Continue;
    });
    window.close();
}

}  // namespace tornavik::shell
