// The window "Lösungsweg" as layout data: eighteen text lines and an "Ok" button, in the
// trainers' grey 3-D look and the system font. A plain window, centred over the trainer
// that opens it; no system menu, so "Ok" is the way out.
#pragma once

#include <array>
#include <cstddef>
#include <utility>

#include "runtime/layout.h"
#include "loesungsweg/loesungsweg.h"

namespace tornavik::working {

namespace loesungswindow {

inline constexpr int kOk = static_cast<int>(kLines) + 1;

constexpr rt::ControlSpec line(std::size_t k) {
    return {.kind = rt::ControlKind::Text,
            .field = static_cast<int>(k) + 1,
            .x = 8,
            .y = 6 + 10 * static_cast<int>(k),
            .w = 284,
            .h = 10,
            .picture = "s80",
            .bound = true};
}

template <std::size_t... K>
constexpr std::array<rt::ControlSpec, sizeof...(K) + 1> controls(std::index_sequence<K...>) {
    return {line(K)..., rt::ControlSpec{.kind = rt::ControlKind::Button,
                                        .field = kOk,
                                        .text = "Ok",
                                        .x = 130,
                                        .y = 192,
                                        .w = 40,
                                        .h = 14,
                                        .closesWindow = true}};
}

inline constexpr auto kControls = controls(std::make_index_sequence<kLines>());
static_assert(rt::fieldsInCreationOrder(kControls, kOk));

}  // namespace loesungswindow

inline constexpr rt::Layout kLoesungsWindow{
    .name = "OEFFNELOESUNGSWEG$LOESUNGSWINDOW",
    .key = "quirn$loesung",
    .kind = rt::WindowKind::Plain,
    .title = "Lösungsweg",
    .w = 300,
    .h = 214,
    .border = rt::Border::Dialog,
    .centred = true,
    .controls = loesungswindow::kControls,
};

}  // namespace tornavik::working
