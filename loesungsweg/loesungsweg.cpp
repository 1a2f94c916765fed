#include "loesungsweg/loesungsweg.h"

#include <algorithm>
#include <array>
#include <utility>

#include "runtime/text.h"
#include "runtime/window.h"
#include "loesungsweg/layout.h"

namespace tornavik::working {

namespace {

template <std::size_t... K>
rt::Window makeWindow(std::array<rt::Text<kLineWidth>, kLines>& lines, std::index_sequence<K...>) {
    return rt::Window(kLoesungsWindow, {lines[K]...});
}

}  // namespace

void OEFFNELOESUNGSWEG(std::span<const std::string> lines) {
    std::array<rt::Text<kLineWidth>, kLines> Zeilen;
    rt::Window w = makeWindow(Zeilen, std::make_index_sequence<kLines>());
    for (std::size_t k = 0; k < std::min(lines.size(), kLines); ++k)
        Zeilen[k] = std::string_view(lines[k]);
    w.open();
    // Enter and Space close the window at once.
    w.focus(loesungswindow::kOk);
    w.run([](const rt::Event& e) {
        return e.accepted() == loesungswindow::kOk ? rt::Loop::Break : rt::Loop::Continue;
    });
    w.close();
}

}  // namespace tornavik::working
