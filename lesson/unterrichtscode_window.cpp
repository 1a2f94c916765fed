/*
 * Runs the window from start to end: fills the two bound texts, opens it, handles its buttons
 * until one ends the loop, and closes it. The shared Unterrichtscode changes on an accepted OK or
 * on Code löschen.
 */
#include "lesson/unterrichtscode_window.h"

#include <string>

#include "lesson/code_entry.h"
#include "lesson/codewindow.h"
#include "lesson/unterrichtscode.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace tornavik::lesson {

namespace field = codewindow::field;

void UNTERRICHTSCODE() {
    rt::Text<6> Code;
    rt::Text<60> Meldung;
    // Without a code the entry stays blank instead of showing -1.
    if (codeSet(Unterrichtscode)) Code = std::to_string(Unterrichtscode);
    Meldung = codeStatus(Unterrichtscode);
    rt::Window window(kUnterrichtscodeWindow, {Code, Meldung});
    window.open();
    window.focus(field::Code);
    window.run([&](const rt::Event& e) {
        switch (e.accepted()) {
            case field::Ok: {
                const CodeEntry entry = readCode(Code.view());
                if (!entry.error.empty()) {
                    // The code that held still holds; the teacher corrects the entry.
                    Meldung = entry.error;
                    window.focus(field::Code);
                    return rt::Loop::Continue;
                }
                // A blank entry has neither code nor error, so OK then clears the code as Code
                // löschen does.
                Unterrichtscode = entry.code ? *entry.code : kKeinCode;
                return rt::Loop::Break;
            }
            case field::Loeschen:
                Unterrichtscode = kKeinCode;
                return rt::Loop::Break;
            default:
                return rt::Loop::Continue;
        }
    });
    window.close();
}

}  // namespace tornavik::lesson
