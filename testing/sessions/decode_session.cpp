/*
 * Runs the decoding exercise without a window: each action records the learner's inputs, changes
 * the exercise or the shared base, and then calls the matching handler. The handlers get the
 * session itself as their context, so their routines call back into redisplay() and random(). What
 * the entries show is kept in strings apart from the exercise, because a variable can change
 * without its entry being redrawn. Actions that bypass the entries mark the session as unreachable
 * before they store their value.
 */
#include "testing/sessions/decode_session.h"

#include "decode/codewindow.h"
#include "numberbase/zahlenbasis.h"
#include "runtime/cp1252.h"
#include "runtime/picture.h"

namespace tornavik::sessions {
namespace {

namespace field = decode::field;

const rt::ControlSpec& spec(int f) {
    return decode::kCodierenToDezWindow.controls[static_cast<std::size_t>(f - 1)];
}

}  // namespace

DecodeSession::DecodeSession(unsigned seed, std::ostream* echo, RoutineHook hook)
    : rng_(seed), script_(echo), hook_(std::move(hook)) {
    script_.add("seed " + std::to_string(seed));
    script_.add("menu \"&Decodieren\"");
    Zahlenbasis = 2;
    // The base is set before this call so that the opening routines find 2 and not the value an
    // earlier session left.
    decode::handler::opened(s_, *this, hook_);
    // The event loop starts by showing every variable.
    base_ = std::string(1, '2');  // not = "2": GCC 12 warns falsely (-Wrestrict) at -O2
    // These texts are read only now because the opening handler may have changed the variables
    // behind them.
    task_ = shownText("s32", s_.Aufgabe.view());
    number_ = shownText("s16", s_.Eingabezahl.view());
    answer_ = shownText("s5", s_.Antwort.view());
}

// Only the task and the base are followed here; number_ and answer_ change through typing alone
// once the session is constructed.
void DecodeSession::redisplay(int f) {
    if (f == field::Aufgabe) task_ = shownText("s32", s_.Aufgabe.view());
    if (f == field::Zahlenbasis) base_ = shownNumber("N2", Zahlenbasis);
}

int DecodeSession::random(int low, int high) {
    ++draws_;
    // uniform_int_distribution requires low <= high, so random(9, 3) draws from 3 to 9.
    if (low > high) std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(rng_);
}

void DecodeSession::unreachable(const std::string& what) {
    reachable_ = false;
    script_.note("no learner can do this: " + what);
}

void DecodeSession::chooseRange(int choice) {
    // A choice that can have no effect leaves no line in the script: in typed mode, outside 1..3,
    // or already chosen.
    if (!randomMode() || choice < 1 || choice > 3 || choice == choice_) return;
    script_.add("click " + std::to_string(field::Range1 + choice - 1));
    // rangeChosen() passes choice_ on, so it has to be updated first.
    choice_ = choice;
    rangeChosen();
}

void DecodeSession::toggleMode() {
    script_.add("click " + std::to_string(field::Zufall));
    // The flag is flipped before the handler runs, which therefore sees the new mode.
    s_.Zufall = randomMode() ? 0 : 1;
    modeToggled();
}

void DecodeSession::enterBase(std::string_view typed) {
    // Characters the entry refuses are dropped first, so the script, the shown text and the stored
    // value all come from the same filtered text.
    const std::string text = typeInto(spec(field::Zahlenbasis), "", typed);
    const bool edited = retype(script_, field::Antwort, field::Zahlenbasis, base_, text);
    script_.add("key Tab");
    // The Tab is in the script either way, but leaving an unedited entry stores nothing and runs
    // no handler.
    if (!edited) return;
    rt::storeText(rt::Var(Zahlenbasis), bytesOf(text));
    baseEntered();
}

void DecodeSession::enterNumber(std::string_view typed) {
    if (randomMode()) return;  // the typed-number entry is hidden
    const std::string text = typeInto(spec(field::Eingabezahl), "", typed);
    const bool edited = retype(script_, field::Zahlenbasis, field::Eingabezahl, number_, text);
    script_.add("key Tab");
    if (!edited) return;
    s_.Eingabezahl = bytesOf(text);
    numberEntered();
}

void DecodeSession::answer(std::string_view typed) {
    const std::string text = typeInto(spec(field::Antwort), "", typed);
    const bool edited = retype(script_, field::Zahlenbasis, field::Antwort, answer_, text);
    script_.add("key Enter");
    // Enter checks the answer even without an edit; the exercise then still holds the previous
    // Antwort.
    if (edited) s_.Antwort = bytesOf(text);
    checkPressed();
}

void DecodeSession::answerRight() {
    // Going through answer() puts the value under the entry's rules and into the script, as if it
    // were typed: 13 becomes the text "13".
    answer(std::to_string(s_.Aufgabenzahl));
}

// Runs no handler and leaves base_ alone, so expectations() goes on showing the old base until a
// routine redisplays it.
void DecodeSession::setBase(std::int32_t base) {
    unreachable("Zahlenbasis := " + std::to_string(base));
    Zahlenbasis = base;
}

// Skips the entry's rules, the test for typed mode and number_, so the exercise may hold bytes
// that the shown text does not.
void DecodeSession::enterNumberBytes(std::string_view cp1252) {
    unreachable("Eingabezahl := " + quoted(rt::toUtf8(cp1252)) + ", then left");
    s_.Eingabezahl = cp1252;
    numberEntered();
}

void DecodeSession::answerBytes(std::string_view cp1252) {
    unreachable("Antwort := " + quoted(rt::toUtf8(cp1252)) + ", then Enter");
    s_.Antwort = cp1252;
    checkPressed();
}

// --- the window's handlers, as the logic has them

void DecodeSession::rangeChosen() {
    decode::handler::rangeChosen(s_, choice_, *this, hook_);
}
void DecodeSession::modeToggled() {
    decode::handler::modeChanged(s_, *this, hook_);
}
void DecodeSession::baseEntered() {
    decode::handler::baseEntered(s_, *this, hook_);
}
void DecodeSession::numberEntered() {
    decode::handler::numberEntered(s_, *this, hook_);
}
void DecodeSession::checkPressed() {
    decode::handler::answerChecked(s_, *this, hook_);
}

std::vector<std::string> DecodeSession::expectations() const {
    std::vector<std::string> out;
    auto expect = [&](int f, const std::string& text) {
        out.push_back("expect " + std::to_string(f) + " " + quoted(text));
    };
    // The entries come from the kept strings; the message, the result and the counters below are
    // formatted from the exercise itself.
    expect(field::Zahlenbasis, base_);
    expect(field::Aufgabe, task_);
    expect(field::Eingabezahl, number_);
    expect(field::Antwort, answer_);
    expect(field::Meldung, shownText("s30", s_.Meldung.view()));
    expect(field::Ergebnis, shownText("s10", s_.Ergebnis.view()));
    expect(field::Insgesamt, shownNumber("N3", s_.Insgesamt));
    expect(field::Richtig1, shownNumber("N3", s_.Richtig1));
    expect(field::Richtig2, shownNumber("N3", s_.Richtig2));
    expect(field::Richtig3, shownNumber("N3", s_.Richtig3));
    out.push_back("expect " + std::string(randomMode() ? "checked " : "unchecked ") +
                  std::to_string(field::Zufall));
    out.push_back("expect choice " + std::to_string(field::Wertebereich) + " " +
                  std::to_string(choice_));
    // The drawn task and the typed number exclude each other: one is shown exactly when the other
    // is hidden.
    out.push_back("expect " + std::string(randomMode() ? "shown " : "hidden ") +
                  std::to_string(field::Aufgabe));
    out.push_back("expect " + std::string(randomMode() ? "hidden " : "shown ") +
                  std::to_string(field::Eingabezahl));
    out.push_back("expect " + std::string(randomMode() ? "enabled " : "disabled ") +
                  std::to_string(field::Range1));
    return out;
}

}  // namespace tornavik::sessions
