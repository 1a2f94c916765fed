/*
 * Plays a learner at the calculator without a window: each action appends its commands to script_
 * and makes the same change to the engine r_ directly. expectations() then turns the engine's
 * state into expect lines, so a replay of the script compares window and engine. The number base
 * is the global Zahlenbasis, which is changed by typing into the encoding window, so enterBase
 * drives both windows. potenzen_ holds the column of powers for that base and buttonShown_ the
 * visibility of its buttons; the two have to change together.
 */
#include "tools/sessions/calculator_session.h"

#include <algorithm>

#include "calculator/layouts.h"
#include "encode/codewindow.h"
#include "encode/fields.h"
#include "runtime/cp1252.h"
#include "runtime/picture.h"
#include "numberbase/zahlenbasis.h"

namespace tornavik::sessions {
namespace {

using calculator::trwindow::kPowerButton;
using calculator::trwindow::kPowerText;

constexpr int kTape = 2;
constexpr int kMessageLine = 4;
constexpr int kDisplay = calculator::trwindow::kAnzeige;
constexpr int kMemory = 11;
constexpr int kMemoryLabel = calculator::trwindow::kGespeichertLabel;

struct Button {
    int field;
    char op;  // digit, operator symbol, '=', 'C', 'M' or 'R'
};
// The order matters to callers that pick from buttons() by random index: moving an entry changes
// which button a given seed presses.
constexpr Button kButtons[] = {
    {43, '0'}, {36, '1'}, {37, '2'}, {38, '3'}, {28, '4'}, {29, '5'}, {30, '6'},
    {21, '7'}, {22, '8'}, {23, '9'}, {24, '/'}, {31, '*'}, {39, '-'}, {44, '+'},
    {49, '%'}, {61, '^'}, {62, '='}, {16, 'C'}, {14, 'M'}, {15, 'R'},
};

}  // namespace

// The seed only goes into the script, ahead of the menu command; nothing here draws from it. The
// base is set before powersOf so that the first column belongs to base 2.
CalculatorSession::CalculatorSession(unsigned seed, std::ostream* echo) : script_(echo) {
    script_.add("seed " + std::to_string(seed));
    script_.add("menu \"&Taschenrechner\"");
    Zahlenbasis = 2;
    r_.LOESCHEN();
    potenzen_ = calculator::powersOf(Zahlenbasis);
    powersChanged();
}

const std::vector<int>& CalculatorSession::buttons() {
    static const std::vector<int> fields = [] {
        std::vector<int> f;
        for (const auto& b : kButtons)
            f.push_back(b.field);
        return f;
    }();
    return fields;
}

// k is not checked here and must be a valid index; pressPower tests 0 to 15 first.
bool CalculatorSession::powerButtonShown(int k) const {
    return buttonShown_[static_cast<std::size_t>(k)];
}

// Must follow every assignment to potenzen_, because pressPower and expectations go by
// buttonShown_. From the fifth power on, a text whose value is 0 hides its button.
void CalculatorSession::powersChanged() {
    // The first four powers exist for every base; the window keeps their buttons.
    for (std::size_t k = 0; k < potenzen_.size(); ++k) {
        buttonShown_[k] = k < 4 || calculator::textValue(potenzen_[k].view()) != 0;
    }
}

void CalculatorSession::press(int field) {
    const auto* b = std::find_if(std::begin(kButtons), std::end(kButtons),
                                 [&](const Button& x) { return x.field == field; });
    // An unknown field leaves both script and engine alone, so the two stay in step.
    if (b == std::end(kButtons)) return;
    script_.add("click " + std::to_string(field));
    switch (b->op) {
        case '=':
            r_.GLEICH();
            break;
        case 'C':
            r_.LOESCHEN();
            break;
        case 'M':
            labelShown_ = r_.SPEICHERN();
            break;
        case 'R':
            r_.ABRUFEN();
            break;
        default:
            if (b->op >= '0' && b->op <= '9') {
                r_.ZIFFER(b->op - '0');
            } else {
                r_.RECHENZEICHEN(b->op);
            }
            break;
    }
}

void CalculatorSession::pressPower(int k) {
    if (k < 0 || k >= 16) return;
    // The click is recorded even for a hidden button, so the replay also tests that the program
    // ignores it.
    script_.add("click " + std::to_string(kPowerButton[static_cast<std::size_t>(k)]));
    // A hidden button takes no click.
    if (powerButtonShown(k)) r_.UEBERNEHMEN(potenzen_[static_cast<std::size_t>(k)].view());
}

// Types a base into the encoding window, opening it on the first call, then returns to the
// calculator. The script has to end with the calculator active, since that is when the column of
// powers is rebuilt.
void CalculatorSession::enterBase(std::string_view typed) {
    namespace field = encode::field;
    if (!trainerOpen_) {
        // The encoding window starts the shared base afresh when it opens.
        script_.add("menu \"&Codieren\"");
        trainerOpen_ = true;
        trainerBase_ = std::string(1, '2');  // not = "2": GCC 12 warns falsely (-Wrestrict) at -O2
        Zahlenbasis = 2;
    } else {
        script_.add("activate " + std::to_string(kTrainerWindow));
    }
    const auto& spec =
        encode::kCodeWindow.controls[static_cast<std::size_t>(field::Zahlenbasis - 1)];
    // The typed text is worked out from an empty entry, matching the Backspace below, which is
    // taken to clear the old base.
    const std::string text = typeInto(spec, "", typed);
    script_.add("click " + std::to_string(field::Antwort));
    script_.add("click " + std::to_string(field::Zahlenbasis));
    script_.add("key Backspace");
    if (!text.empty()) script_.add("type " + quoted(text));
    script_.add("key Tab");
    const bool edited = !trainerBase_.empty() || !text.empty();
    trainerBase_ = text;
    if (edited) {
        // Text that Windows-1252 cannot hold is stored as an empty string.
        rt::storeText(*rt::Picture::parse("N2"), rt::Var(Zahlenbasis),
                      rt::fromUtf8(text).value_or(std::string()));
        // For example, 17 is above 16, so both the base and the text of its entry go back to 2.
        if (Zahlenbasis < 2 || Zahlenbasis > 16) {
            Zahlenbasis = 2;
            trainerBase_ = std::string(1, '2');  // not = "2": GCC 12 warns falsely (-Wrestrict) at -O2
        }
    }
    // Active again, the calculator rebuilds its column if the base has changed.
    script_.add("activate " + std::to_string(kWindow));
    // The power at index 2 is the square of the column's base, 4 for base 2 and 100 for base 10,
    // so comparing squares shows whether the column is out of date.
    const std::int64_t quadrat = std::int64_t{Zahlenbasis} * Zahlenbasis;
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
    expect(kDisplay, shownText("s16", r_.Anzeige.view()));
    expect(kTape, shownText("s255", r_.Rechenweg.view()));
    expect(kMessageLine, shownText("s27", r_.Meldung.view()));
    expect(kMemory, shownText("s16", r_.Speicher.view()));
    out.push_back("expect " + std::string(labelShown_ ? "shown " : "hidden ") +
                  std::to_string(kMemoryLabel));
    // With powers false the loop ends at once and the column goes unchecked.
    for (std::size_t k = 0; powers && k < potenzen_.size(); ++k) {
        expect(kPowerText[k], shownText(k == 0 || k == 15 ? "s6" : "S6", potenzen_[k].view()));
        out.push_back("expect " + std::string(buttonShown_[k] ? "shown " : "hidden ") +
                      std::to_string(kPowerButton[k]));
    }
    return out;
}

}  // namespace tornavik::sessions
