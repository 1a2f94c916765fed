// MAIN and its frame: the menu from which every tool starts on a thread of its own.
#include <array>

#include "calculator/taschenrechner.h"
#include "decode/codierentodez.h"
#include "encode/codieren.h"
#include "runtime/window.h"
#include "shell/procedures.h"

namespace tornavik::shell {
namespace {

using rt::MenuEntry;

constexpr std::array kMenu = {
    MenuEntry{.field = -1, .text = "&Datei", .dropDown = true},
    MenuEntry{.field = -2, .text = "&Schließen", .parent = -1, .closesWindow = true},
    MenuEntry{.field = -3, .text = "&Zahlensysteme", .dropDown = true},
    MenuEntry{.field = -4, .text = "&Codieren", .parent = -3},
    MenuEntry{.field = -5, .text = "&Decodieren", .parent = -3},
    MenuEntry{.field = -6, .text = "&Taschenrechner"},
    MenuEntry{.field = -7, .text = "&Hinweise"},
};

constexpr rt::Layout kAppFrame{
    .name = "MAIN$APPFRAME",
    .key = "quirn$quirn",
    .kind = rt::WindowKind::Frame,
    .title = "Codieren",
    .w = 300,
    .h = 250,
    .border = rt::Border::Resizable,
    .systemMenu = true,
    .minimiseBox = true,
    .maximiseBox = true,
    .maximised = true,
    .icon = "MYICON.ICO",
    .menu = kMenu,
};

constexpr std::size_t kToolStack = 25000;

}  // namespace

void MAIN() {
    std::int32_t SplashThread = 0;
    rt::Window frame(kAppFrame, {});
    frame.open();
    frame.run([&](const rt::Event& e) {
        if (e.code == rt::EventCode::OpenWindow) {
            SplashThread = rt::startThread(SPLASHPROC, 0);
            return rt::Loop::Continue;
        }
        if (e.code != rt::EventCode::Accepted) return rt::Loop::Continue;
        // The first menu choice takes the splash away, before it is carried out.
        if (SplashThread != 0) {
            rt::postEvent(rt::EventCode::CloseWindow, SplashThread);
            SplashThread = 0;
        }
        switch (e.field) {
            case -4: rt::startThread(encode::CODIEREN, kToolStack); break;
            case -5: rt::startThread(decode::CODIERENTODEZ, kToolStack); break;
            case -6: rt::startThread(calculator::TASCHENRECHNER, kToolStack); break;
            case -7: rt::startThread(HINWEISE, kToolStack); break;
            default: break;
        }
        return rt::Loop::Continue;
    });
    frame.close();
}

}  // namespace tornavik::shell
