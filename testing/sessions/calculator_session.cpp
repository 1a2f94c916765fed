/*
 * Applies a learner's clicks and typing to the calculator engine and records the same inputs as
 * script lines. Button presses act on the engine directly, while a new base goes through the
 * shared Zahlenbasis, from which the powers column is then rebuilt. The column texts and the flags
 * for its buttons belong together, so powersChanged() has to follow each assignment of potenzen_.
 * expectations() turns the present state into lines about what the window should show. Since
 * Zahlenbasis is shared, constructing another session resets the base under the first.
 */
#include "testing/sessions/calculator_session.h"

#include <algorithm>

#include "calculator/layouts.h"
#include "encode/codewindow.h"
#include "encode/fields.h"
#include "numberbase/zahlenbasis.h"
#include "runtime/cp1252.h"
#include "runtime/picture.h"

namespace tornavik::sessions {
namespace {

using calculator::trwindow::kPowerButton;
using calculator::trwindow::kPowerText;

namespace field = calculator::trwindow::field;

}  // namespace

CalculatorSession::CalculatorSession(unsigned seed, std::ostream* echo) : script_(echo) {
    script_.add("seed " + std::to_string(seed));
    script_.add("menu \"&Taschenrechner\"");
    Zahlenbasis = 2;
    r_.LOESCHEN();
    // The column is computed from the shared base, so the base has to be set before this.
    potenzen_ = calculator::powersOf(Zahlenbasis);
    powersChanged();
}

const std::vector<int>& CalculatorSession::buttons() {
    static const std::vector<int> fields = [] {
        std::vector<int> f;
        for (const auto& k : calculator::kKeys) {
            // Help is left out because press() ignores it.
            if (k.op != calculator::Operation::Help) f.push_back(k.field);
        }
        return f;
    }();
    return fields;
}

// k has to be 0..15, as nothing is checked here; pressPower() tests the range before it asks.
bool CalculatorSession::powerButtonShown(int k) const {
    return buttonShown_[static_cast<std::size_t>(k)];
}

void CalculatorSession::powersChanged() {
    // The first four powers exist for every base; the window keeps their buttons.
    for (std::size_t k = 0; k < potenzen_.size(); ++k) {
        // From k = 4 on, a power whose text has the value 0 gets no button.
        buttonShown_[k] = k < 4 || calculator::textValue(potenzen_[k].view()) != 0;
    }
}

void CalculatorSession::press(int field) {
    const calculator::Key* key = calculator::keyAt(field);
    // An unknown field or the help button leaves both the script and the engine as they were.
    if (key == nullptr || key->op == calculator::Operation::Help) return;
    script_.add("click " + std::to_string(field));
    // The label keeps its last state unless the engine's press returns a new one.
    if (const auto label = calculator::press(r_, key->op, key->symbol)) labelShown_ = *label;
}

void CalculatorSession::pressPower(int k) {
    if (k < 0 || k >= 16) return;
    // The click is recorded even when the button is hidden, but the engine then stays untouched.
    script_.add("click " + std::to_string(kPowerButton[static_cast<std::size_t>(k)]));
    // A hidden button takes no click.
    if (powerButtonShown(k)) r_.UEBERNEHMEN(potenzen_[static_cast<std::size_t>(k)].view());
}

void CalculatorSession::enterBase(std::string_view typed) {
    namespace field = encode::field;  // the encoding window's, here
    if (!trainerOpen_) {
        // The encoding window starts the shared base afresh when it opens.
        script_.add("menu \"&Codieren\"");
        trainerOpen_ = true;
        trainerBase_ = std::string(1, '2');  // not = "2": GCC 12 warns falsely (-Wrestrict) at -O2
        Zahlenbasis = 2;
    } else {
        script_.add("activate " + std::to_string(kTrainerWindow));
    }
    // Fields count from 1 and the controls array from 0, hence the - 1.
    const auto& spec =
        encode::kCodierenWindow.controls[static_cast<std::size_t>(field::Zahlenbasis - 1)];
    const std::string text = typeInto(spec, "", typed);
    script_.add("click " + std::to_string(field::Antwort));
    script_.add("click " + std::to_string(field::Zahlenbasis));
    script_.add("key Backspace");
    if (!text.empty()) script_.add("type " + quoted(text));
    script_.add("key Tab");
    // Clearing an empty entry and typing nothing is no edit, so the base then keeps its value.
    const bool edited = !trainerBase_.empty() || !text.empty();
    trainerBase_ = text;
    if (edited) {
        rt::storeText(rt::Var(Zahlenbasis),
                      rt::fromUtf8(text).value_or(std::string()));
        // A base out of range falls back to 2, and the entry has to show that too, since the next
        // call judges `edited` by it.
        if (!baseInRange(Zahlenbasis)) {
            Zahlenbasis = 2;
            trainerBase_ = std::string(1, '2');  // not = "2": GCC 12 warns falsely (-Wrestrict) at -O2
        }
    }
    // Active again, the calculator rebuilds its column if the base has changed.
    script_.add("activate " + std::to_string(kWindow));
    const std::int64_t quadrat = std::int64_t{Zahlenbasis} * Zahlenbasis;
    // The third text is the square of the base the column was built for. Going from base 2 to 8
    // compares 64 with 4 and rebuilds; typing 2 again compares 4 with 4 and keeps the column.
    if (quadrat != calculator::textValue(potenzen_[2].view())) {
        potenzen_ = calculator::powersOf(Zahlenbasis);
        powersChanged();
    }
}

std::vector<std::string> CalculatorSession::expectations(bool powers) const {
    std::vector<std::string> out;
    auto expect = [&](int f, const std::string& text) {
        out.push_back("expect " + std::to_string(f) + " " + quoted(text));
    };
    expect(field::Anzeige, shownText("s16", r_.Anzeige.view()));
    expect(field::Rechenweg, shownText("s255", r_.Rechenweg.view()));
    expect(field::Meldung, shownText("s27", r_.Meldung.view()));
    expect(field::Speicher, shownText("s16", r_.Speicher.view()));
    out.push_back("expect " + std::string(labelShown_ ? "shown " : "hidden ") +
                  std::to_string(field::GespeichertLabel));
    // Without `powers` the condition fails at once, so no line for the column is written.
    for (std::size_t k = 0; powers && k < potenzen_.size(); ++k) {
        expect(kPowerText[k], shownText(k == 0 || k == 15 ? "s6" : "S6", potenzen_[k].view()));
        out.push_back("expect " + std::string(buttonShown_[k] ? "shown " : "hidden ") +
                      std::to_string(kPowerButton[k]));
    }
    return out;
}

}  // namespace tornavik::sessions
