/*
 * Runs the calculator window and its help window, while an engine object does the arithmetic. Each
 * accepted field is looked up first as a key, which goes to the engine, then as a power button,
 * whose text is handed over as an operand. The engine's texts and the column of powers are the
 * window's own variables, so results reach the screen through them. The base is shared with other
 * windows, so the powers are checked against it whenever the focus returns.
 */
#include "calculator/taschenrechner.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "calculator/engine.h"
#include "calculator/layouts.h"
#include "numberbase/zahlenbasis.h"
#include "runtime/window.h"

namespace tornavik::calculator {

void TASCHENRECHNER() {
    using trwindow::kPowerButton;

    Engine r;
    std::array<rt::Text<6>, 16> Potenzen;
    auto& p = Potenzen;
    rt::Window w(kTrWindow,
                 {r.Rechenweg, r.Meldung, r.Anzeige, p[0],  Zahlenbasis, r.Speicher, p[1],
                  p[2],        p[3],      p[4],      p[5],  p[6],        p[7],       p[8],
                  p[9],        p[10],     p[11],     p[12], p[13],       p[14],      p[15]});
    r.LOESCHEN();
    w.open();
    w.hide(trwindow::field::GespeichertLabel);

    // Assigns element by element, so the sixteen texts given to the window stay the same objects.
    const auto POTENZENBERECHNEN = [&] { Potenzen = powersOf(Zahlenbasis); };
    // The first four powers exist for every base the trainers allow; their buttons stay.
    const auto KNOEPFEZEIGEN = [&] {
        for (std::size_t k = 4; k < Potenzen.size(); ++k) {
            // Powers above 65535 are left blank, and a blank reads as 0. With base 16, entry 4
            // would be 65536, so buttons 4 to 15 are hidden; with base 2 all stay.
            if (textValue(Potenzen[k].view()) == 0) {
                w.hide(kPowerButton[k]);
            } else {
                w.show(kPowerButton[k]);
            }
        }
    };
    POTENZENBERECHNEN();
    KNOEPFEZEIGEN();

    // The display is an entry, which shows a changed variable only when asked to.
    const auto perform = [&](int field) {
        const rt::Text<16> vorher = r.Anzeige;
        if (const Key* key = keyAt(field)) {
            if (key->op == Operation::Help) OEFFNEHILFEWINDOW();
            // The outer test asks whether the key has anything to say about the memory label, the
            // inner one what it says; other keys leave the label as it is.
            if (const auto label = press(r, key->op, key->symbol)) {
                if (*label) {
                    w.show(trwindow::field::GespeichertLabel);
                } else {
                    w.hide(trwindow::field::GespeichertLabel);
                }
            }
        } else if (const auto* it = std::find(kPowerButton.begin(), kPowerButton.end(), field);
                   it != kPowerButton.end()) {
            // A button's place in kPowerButton is its exponent: with base 2, place 4 recalls "16".
            r.UEBERNEHMEN(Potenzen[static_cast<std::size_t>(it - kPowerButton.begin())].view());
        }
        if (r.Anzeige != vorher) w.redisplay(trwindow::field::Anzeige);
    };

    w.run([&](const rt::Event& e) {
        if (e.code == rt::EventCode::GainFocus) {
            // The base may have been changed in a trainer window meanwhile.
            const std::int64_t quadrat = std::int64_t{Zahlenbasis} * Zahlenbasis;
            // Entry 2 holds the square of the base last used, so no separate copy is needed: going
            // from 2 to 16 compares 256 with 4. The product is 64 bits wide because a large base
            // would overflow 32.
            if (quadrat != textValue(Potenzen[2].view())) {
                POTENZENBERECHNEN();
                KNOEPFEZEIGEN();
            }
        } else if (const int field = e.accepted(); field != 0) {
            perform(field);
        }
        return rt::Loop::Continue;
    });
    w.close();
}

void OEFFNEHILFEWINDOW() {
    rt::Text<1000> Zeile1;
    rt::Text<100> Zeile2, Zeile3, Zeile4, Zeile5, Zeile6, Zeile7;
    rt::Window w(kHilfeWindow, {Zeile1, Zeile2, Zeile3, Zeile4, Zeile5, Zeile6, Zeile7});
    Zeile1 =
        " Der Rechner soll nur beim Codieren helfen. Deshalb sind seine Funktionen "
        "eingeschr\xE4nkt:";
    Zeile2 = "   +  Der Zahlbereich besteht aus positiven ganzen Zahlen bis 65 535;";
    // The literal is split after \xFC because the following "b" would otherwise be read as another
    // hex digit of the escape.
    Zeile3 =
        "   +  Es gibt anstelle der \xFC"
        "blichen Division zwei verschiedene Arten:";
    Zeile4 = "       - die Division ohne Rest (Beisp.: 7 DIV 3 = 2)";
    Zeile5 = "       - die Division, die nur den Rest liefert (Beisp.: 7 MOD 3 = 1)";
    Zeile6 = " Beim Potenzieren ist die Reihenfolge der Eingabe: Basis - Taste y^x - Exponent";
    Zeile7 = " Bei der Eingabe kann auch der numerische Block benutzt werden. (MOD -> Alt+/)";
    w.open();
    w.run([&](const rt::Event& e) {
        return e.accepted() == hilfewindow::field::Ok ? rt::Loop::Break : rt::Loop::Continue;
    });
    w.close();
}

}  // namespace tornavik::calculator
