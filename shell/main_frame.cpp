// MAIN and its frame: the menu from which every tool starts on a thread of its own.
#include <array>

#include "calculator/taschenrechner.h"
#include "decode/codierentodez.h"
#include "encode/codieren.h"
#include "lesson/unterrichtscode_window.h"
#include "worksheet/arbeitsblatt.h"
#include "runtime/window.h"
#include "shell/fields.h"
#include "shell/procedures.h"

namespace tornavik::shell {
namespace {

using rt::MenuEntry;
namespace field = appframe::field;

// Entries name their drop-down through .parent, and each parent stands before its children. The
// array's order is independent of the field numbers: Arbeitsblatt, -9, comes ahead of Schliessen,
// -2. The letters after & differ within each level; Datei and Decodieren may share the D because
// they lie on different levels.
constexpr std::array kMenu = {
    MenuEntry{.field = field::Datei, .text = "&Datei", .dropDown = true},
    MenuEntry{.field = field::Arbeitsblatt, .text = "&Arbeitsblatt ...", .parent = field::Datei},
    MenuEntry{.field = field::Schliessen,
              .text = "&Schließen",
              .parent = field::Datei,
              .closesWindow = true},
    MenuEntry{.field = field::Zahlensysteme, .text = "&Zahlensysteme", .dropDown = true},
    MenuEntry{.field = field::Codieren, .text = "&Codieren", .parent = field::Zahlensysteme},
    MenuEntry{.field = field::Decodieren, .text = "&Decodieren", .parent = field::Zahlensysteme},
    MenuEntry{.field = field::Unterrichtscode,
              .text = "&Unterrichtscode ...",
              .parent = field::Zahlensysteme},
    MenuEntry{.field = field::Taschenrechner, .text = "&Taschenrechner"},
    MenuEntry{.field = field::Hinweise, .text = "&Hinweise"},
};

// The frame has a menu but no controls, which is why MAIN gives its window an empty list.
constexpr rt::Layout kAppFrame{
    .name = "MAIN$APPFRAME",
    .key = "quirn$quirn",
    .kind = rt::WindowKind::Frame,
    .title = "Codieren",
    // Its caption is a trainer's name; a screen reader names the program instead.
    .spokenName = "Tornavik",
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

// Used for each tool started from the menu; the splash is started with 0 instead.
constexpr std::size_t kToolStack = 25000;

}  // namespace

// Every tool choice starts a new thread and returns to the loop at once, so the frame keeps taking
// choices while tools run. Nothing here remembers which tools are open: choosing Codieren twice
// calls startThread twice.
void MAIN() {
    // 0 means there is no splash to dismiss. The handler captures it by reference, so the value
    // lasts from one event to the next.
    std::int32_t SplashThread = 0;
    rt::Window frame(kAppFrame, {});
    frame.open();
    // The handler returns Continue on every path; the loop's end doesn't come from a Break here.
    frame.run([&](const rt::Event& e) {
        if (e.code == rt::EventCode::OpenWindow) {
            SplashThread = rt::startThread(SPLASHPROC, 0);
            return rt::Loop::Continue;
        }
        // Events other than a menu choice stop here and leave the splash alone.
        if (e.code != rt::EventCode::Accepted) return rt::Loop::Continue;
        // The first menu choice takes the splash away, before it is carried out.
        if (SplashThread != 0) {
            rt::postEvent(rt::EventCode::CloseWindow, SplashThread);
            // Cleared so that later choices don't post to that thread again.
            SplashThread = 0;
        }
        switch (e.field) {
            case field::Codieren:
                rt::startThread(encode::CODIEREN, kToolStack);
                break;
            case field::Decodieren:
                rt::startThread(decode::CODIERENTODEZ, kToolStack);
                break;
            case field::Taschenrechner:
                rt::startThread(calculator::TASCHENRECHNER, kToolStack);
                break;
            case field::Hinweise:
                rt::startThread(HINWEISE, kToolStack);
                break;
            case field::Unterrichtscode:
                rt::startThread(lesson::UNTERRICHTSCODE, kToolStack);
                break;
            case field::Arbeitsblatt:
                rt::startThread(worksheet::ARBEITSBLATT, kToolStack);
                break;
            // Schliessen has no case: its closesWindow mark in kMenu stands for its effect, and
            // this handler adds nothing.
            default:
                break;
        }
        return rt::Loop::Continue;
    });
    frame.close();
}

}  // namespace tornavik::shell
