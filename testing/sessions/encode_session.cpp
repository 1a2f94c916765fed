/*
 * Runs the encoding exercise without a window, turning each action into script lines, a changed
 * variable and a call of the matching handler. Typed text passes the entry's rules, is recorded by
 * retype() and is converted to Windows-1252 bytes before it reaches the exercise. The routines
 * behind the handlers call back into redisplay() and random(), since the session is their context.
 * The shown strings are separate state: they change by typing or by a redisplay, not whenever a
 * variable does. The order within an action matters, as a handler works on the values stored just
 * before it.
 */
#include "testing/sessions/encode_session.h"

#include "encode/codewindow.h"
#include "encode/fields.h"
#include "numberbase/zahlenbasis.h"
#include "runtime/cp1252.h"
#include "runtime/picture.h"

namespace tornavik::sessions {
namespace {

namespace field = encode::field;

const rt::ControlSpec& spec(int f) {
    return encode::kCodierenWindow.controls[static_cast<std::size_t>(f - 1)];
}

}  // namespace

EncodeSession::EncodeSession(unsigned seed, std::ostream* echo, RoutineHook hook)
    : rng_(seed), script_(echo), hook_(std::move(hook)) {
    script_.add("seed " + std::to_string(seed));
    script_.add("menu \"&Codieren\"");
    Zahlenbasis = 2;
    encode::handler::opened(s_, *this, hook_);
    // The event loop starts by showing every variable.
    base_ = std::string(1, '2');  // not = "2": GCC 12 warns falsely (-Wrestrict) at -O2
    // drawn_ is not set here; it holds what redisplay() stored if the opening routines redisplayed
    // the number.
    number_ = shownText("s5", s_.Dezimalzahl.view());
    answer_ = shownText("s16", s_.Antwort.view());
}

// Requests for other fields are ignored, so a routine that changes Dezimalzahl or Antwort leaves
// the entry's kept text as it was.
void EncodeSession::redisplay(int f) {
    if (f == field::Zufallszahl) drawn_ = shownNumber("N5_", s_.Zufallszahl);
    if (f == field::Zahlenbasis) base_ = shownNumber("N2", Zahlenbasis);
}

int EncodeSession::random(int low, int high) {
    // Each call counts as one draw and advances the seeded generator, so an additional call would
    // shift the numbers of all later tasks.
    ++draws_;
    // Bounds given the wrong way round are swapped, because the distribution is undefined for low
    // > high.
    if (low > high) std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(rng_);
}

void EncodeSession::unreachable(const std::string& what) {
    // Nothing sets this back to true: one such action marks the session for the rest of its life.
    reachable_ = false;
    script_.note("no learner can do this: " + what);
}

void EncodeSession::chooseRange(int choice) {
    // The range box is disabled in typed mode; a click on the chosen radio changes nothing.
    if (!randomMode() || choice < 1 || choice > 3 || choice == choice_) return;
    // The radios have consecutive field numbers, so choice 3 clicks Range1 + 2.
    script_.add("click " + std::to_string(field::Range1 + choice - 1));
    choice_ = choice;
    rangeChosen();
}

void EncodeSession::toggleMode() {
    script_.add("click " + std::to_string(field::Zufall));
    // Every value other than 1 counts as typed mode, so toggling from it gives 1.
    s_.Zufall = randomMode() ? 0 : 1;
    modeChanged();
}

void EncodeSession::enterBase(std::string_view typed) {
    const std::string text = typeInto(spec(field::Zahlenbasis), "", typed);
    // The click on the answer entry first makes the click on the base a fresh entry into it, which
    // selects its old text for the Backspace.
    const bool edited = retype(script_, field::Antwort, field::Zahlenbasis, base_, text);
    script_.add("key Tab");
    if (!edited) return;
    rt::storeText(rt::Var(Zahlenbasis), bytesOf(text));
    baseEntered();
}

void EncodeSession::enterNumber(std::string_view typed) {
    // Returns before anything is recorded, so the script holds no click on a hidden control.
    if (randomMode()) return;  // the number entry is hidden
    const std::string text = typeInto(spec(field::Dezimalzahl), "", typed);
    const bool edited = retype(script_, field::Zahlenbasis, field::Dezimalzahl, number_, text);
    script_.add("key Tab");
    // With the entry empty before and after, Dezimalzahl keeps its value and the handler is not
    // run.
    if (!edited) return;
    s_.Dezimalzahl = bytesOf(text);
    numberEntered();
}

void EncodeSession::answer(std::string_view typed) {
    const std::string text = typeInto(spec(field::Antwort), "", typed);
    const bool edited = retype(script_, field::Zahlenbasis, field::Antwort, answer_, text);
    script_.add("key Enter");
    // An unedited entry leaves Antwort as it was, yet Enter still has it checked.
    if (edited) s_.Antwort = bytesOf(text);
    answerChecked();
}

void EncodeSession::answerRight() {
    // Without a task pending, position 1 is blank: the digits of the last one are typed.
    std::string digits(s_.taskPending() ? s_.Loesung.view() : s_.Loesung.view().substr(1));
    // Leading zeros are dropped, but one digit stays: "00101" becomes "101", and "0000", where no
    // other digit is found, is cut at size - 1 = 3 and becomes "0".
    digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
    answer(digits);
}

void EncodeSession::setBase(std::int32_t base) {
    unreachable("Zahlenbasis := " + std::to_string(base));
    // The variable changes without a handler, so neither the task nor the shown base reacts until
    // a later action.
    Zahlenbasis = base;
}

void EncodeSession::enterNumberBytes(std::string_view cp1252) {
    unreachable("Dezimalzahl := " + quoted(rt::toUtf8(cp1252)) + ", then left");
    s_.Dezimalzahl = cp1252;
    numberEntered();
}

// answer_ is not touched, so a later answer() judges whether it edited the entry by the text shown
// before, not by these bytes.
void EncodeSession::answerBytes(std::string_view cp1252) {
    unreachable("Antwort := " + quoted(rt::toUtf8(cp1252)) + ", then Enter");
    s_.Antwort = cp1252;
    answerChecked();
}

// --- the window's handlers, as the logic has them

void EncodeSession::rangeChosen() {
    encode::handler::rangeChosen(s_, choice_, *this, hook_);
}
void EncodeSession::modeChanged() {
    encode::handler::modeChanged(s_, *this, hook_);
}
void EncodeSession::baseEntered() {
    encode::handler::baseEntered(s_, *this, hook_);
}
void EncodeSession::numberEntered() {
    encode::handler::numberEntered(s_, *this, hook_);
}
void EncodeSession::answerChecked() {
    encode::handler::answerChecked(s_, *this, hook_);
}

std::vector<std::string> EncodeSession::expectations() const {
    std::vector<std::string> out;
    auto expect = [&](int f, const std::string& text) {
        out.push_back("expect " + std::to_string(f) + " " + quoted(text));
    };
    // These four are the kept strings, which may differ from the variables; everything after them
    // is read from the exercise or choice_.
    expect(field::Zahlenbasis, base_);
    expect(field::Zufallszahl, drawn_);
    expect(field::Dezimalzahl, number_);
    expect(field::Antwort, answer_);
    expect(field::Meldung, shownText("s40", s_.Meldung.view()));
    expect(field::Ergebnis, shownText("s10", s_.Ergebnis.view()));
    expect(field::Insgesamt, shownNumber("N3", s_.Insgesamt));
    expect(field::Richtig1, shownNumber("N3", s_.Richtig1));
    expect(field::Richtig2, shownNumber("N3", s_.Richtig2));
    expect(field::Richtig3, shownNumber("N3", s_.Richtig3));
    out.push_back("expect " + std::string(randomMode() ? "checked " : "unchecked ") +
                  std::to_string(field::Zufall));
    out.push_back("expect choice " + std::to_string(field::Wertebereich) + " " +
                  std::to_string(choice_));
    out.push_back("expect " + std::string(randomMode() ? "shown " : "hidden ") +
                  std::to_string(field::Zufallszahl));
    out.push_back("expect " + std::string(randomMode() ? "hidden " : "shown ") +
                  std::to_string(field::Dezimalzahl));
    // The first radio stands for the whole range box, which is enabled only in random mode.
    out.push_back("expect " + std::string(randomMode() ? "enabled " : "disabled ") +
                  std::to_string(field::Range1));
    return out;
}

}  // namespace tornavik::sessions
