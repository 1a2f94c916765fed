/*
 * Runs one dialog from opening to closing: it fills the entries with starting values, checks them
 * when Drucken is accepted, and hands a composed sheet to the printer. The window works on local
 * variables, so the handler reads the entries straight from them and answers through Meldung. A
 * refused entry or a print that did not come about keeps the window open; from the handler, only a
 * finished print ends the loop.
 */
#include "worksheet/arbeitsblatt.h"

#include <string>

#include "lesson/code_entry.h"
#include "lesson/unterrichtscode.h"
#include "numberbase/zahlenbasis.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "worksheet/layout.h"
#include "worksheet/sheet.h"

namespace tornavik::worksheet {

namespace field = blattwindow::field;

void ARBEITSBLATT() {
    // This text and Wertebereich pick a radio button by its value in the layout: "1" is Codieren,
    // "15" the range 1 .. 15.
    rt::Text<2> Aufgabe{"1"};
    std::int32_t Basis = usableBase(Zahlenbasis);
    rt::Text<5> Wertebereich{"15"};
    std::int32_t Anzahl = 10;
    rt::Text<6> Code;
    rt::Text<60> Meldung;
    // The lesson's code, else one of its own, which the teacher can then give the class.
    const std::int32_t code = codeSet(Unterrichtscode) ? Unterrichtscode : rt::random(0, kHighestCode);
    Code = std::to_string(code);
    Meldung = "Seite 1: die Aufgaben, danach die L\xF6sungen.";
    // The variables stand in the creation order of the layout's bound controls; swapping two would
    // tie an entry to the wrong one.
    rt::Window window(kArbeitsblattWindow, {Aufgabe, Basis, Wertebereich, Anzahl, Code, Meldung});
    window.open();
    window.focus(field::Drucken);
    window.run([&](const rt::Event& e) {
        // An entry taken by a click has its text selected, so that typing replaces it.
        const bool isEntry =
            e.field == field::Basis || e.field == field::Anzahl || e.field == field::Code;
        if (e.code == rt::EventCode::Selected && isEntry) window.focus(e.field);
        if (e.accepted() != field::Drucken) return rt::Loop::Continue;
        const lesson::CodeEntry entry = lesson::readCode(Code.view());
        if (!baseInRange(Basis)) {
            Meldung = "Die Zahlenbasis liegt zwischen 2 und 16.";
            window.focus(field::Basis);
        } else if (Anzahl < 1 || Anzahl > kMostTasks) {
            Meldung = "Auf ein Blatt gehen 1 bis 30 Aufgaben.";
            window.focus(field::Anzahl);
        } else if (!entry.code) {
            Meldung = entry.error.empty() ? "Ohne Code geht es nicht: bis zu sechs Ziffern."
                                          : entry.error;
            window.focus(field::Code);
        } else {
            // The range goes in by the number of its button, 1 to 3, not by the bound text: 16 ..
            // 255 is 2, not 255.
            const Request r{window.selectedRadio(field::Aufgabe) == 2 ? Direction::Decode
                                                                      : Direction::Encode,
                            Basis, window.selectedRadio(field::Wertebereich), Anzahl, *entry.code};
            switch (rt::print(compose(r))) {
                case rt::PrintResult::Printed:
                    return rt::Loop::Break;
                case rt::PrintResult::Cancelled:
                    Meldung = "Nicht gedruckt.";
                    break;
                case rt::PrintResult::Failed:
                    Meldung = "Das Drucken ist nicht gelungen.";
                    break;
            }
        }
        return rt::Loop::Continue;
    });
    window.close();
}

}  // namespace tornavik::worksheet
