// The hints window: two fixed hints and an "OK" button.
#include <array>

#include "runtime/text.h"
#include "runtime/window.h"
#include "shell/fields.h"
#include "shell/layouts.h"
#include "shell/procedures.h"

namespace tornavik::shell {
namespace {

using hints::kHints;

}  // namespace

// The window is built on the three texts while they are still unset; they are filled before
// open(). The list has to match the bound controls of kHints, three of them.
void HINWEISE() {
    rt::Text<100> Zeile1;
    rt::Text<100> Zeile2;
    rt::Text<100> Zeile3;
    rt::Window window(kHints, {Zeile1, Zeile2, Zeile3});
    Zeile1 = "Das Programm geht davon aus, dass unter Windows95 kleine Schriften eingestellt sind.";
    // The hex escape stops at the l, which is no hex digit, and gives the single byte E4.
    Zeile2 =
        "Hinweise zum Gebrauch des Taschenrechners erh\xE4lt man durch die Taste F1 auf dem TR.";
    Zeile3.blank();
    window.open();
    // Accepting any field but Ok, like every other event, keeps the loop going.
    window.run([&](const rt::Event& e) {
        return e.accepted() == hints::field::Ok ? rt::Loop::Break : rt::Loop::Continue;
    });
    window.close();
}

}  // namespace tornavik::shell
