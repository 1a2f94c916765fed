/*
 * Plays a learner at the decoding trainer: each action writes its script commands, changes the
 * exercise s_ as the window would, and runs the decode routines through the private handlers. The
 * routines call back into the session, for random numbers through random() and for refreshed
 * fields through redisplay(). The texts on screen are kept apart from s_ in base_, task_, number_
 * and answer_, because a variable can change while its field still shows the old text.
 * expectations() lists what the window must show after the action.
 */
#include "tools/sessions/decode_session.h"

#include "decode/codewindow.h"
#include "runtime/cp1252.h"
#include "runtime/picture.h"
#include "numberbase/zahlenbasis.h"

namespace tornavik::sessions {
namespace {

// Field numbers of the decoding window.
constexpr int kRangeBox = 1;
// The range buttons have consecutive field numbers: choice 3 is field 2 + 3 - 1 = 4.
constexpr int kRange1 = 2;
constexpr int kRandomCheck = 6;
constexpr int kBaseEntry = 7;
constexpr int kMessageLine = 8;
constexpr int kAnswerEntry = 9;
constexpr int kTaskDisplay = decode::kTaskDisplayField;
constexpr int kTypedNumber = decode::kTypedNumberField;
constexpr int kVerdict = 15;
constexpr int kInsgesamt = 17;
constexpr int kRichtig1 = 20;
constexpr int kRichtig2 = 22;
constexpr int kRichtig3 = 24;

// Field numbers start at 1 and the controls array at 0, so field 7 is controls[6].
const rt::ControlSpec& spec(int f) {
    return decode::kCodeWindow.controls[static_cast<std::size_t>(f - 1)];
}

}  // namespace

// The same seed goes to rng_ and into the script. Random mode and range are set before the first
// NEUEZAHL, and a hook already sees that call.
DecodeSession::DecodeSession(unsigned seed, std::ostream* echo, RoutineHook hook)
    : rng_(seed), script_(echo), hook_(std::move(hook)) {
    script_.add("seed " + std::to_string(seed));
    script_.add("menu \"&Decodieren\"");
    Zahlenbasis = 2;
    s_.Zufall = 1;
    decode::chooseRange(s_, 1);
    run(Routine::NEUEZAHL, [&] { decode::NEUEZAHL(s_, *this); });
    // The event loop starts by showing every variable.
    base_ = std::string(1, '2');  // not = "2": GCC 12 warns falsely (-Wrestrict) at -O2
    task_ = shownText("s32", s_.Aufgabe.view());
    number_ = shownText("s16", s_.Eingabezahl.view());
    answer_ = shownText("s5", s_.Antwort.view());
}

// Called when a field is to show its variable again. Only the task and the base are refreshed;
// other fields are ignored.
void DecodeSession::redisplay(int f) {
    if (f == kTaskDisplay) task_ = shownText("s32", s_.Aufgabe.view());
    if (f == kBaseEntry) base_ = shownNumber("N2", Zahlenbasis);
}

int DecodeSession::random(int low, int high) {
    ++draws_;
    // uniform_int_distribution requires low <= high, so random(9, 3) draws from 3 to 9.
    if (low > high) std::swap(low, high);
    return std::uniform_int_distribution<int>(low, high)(rng_);
}

// Runs one routine and, if there is a hook, hands it the exercise before and after. The copy is
// taken only when a hook needs it.
template <typename F>
void DecodeSession::run(Routine r, F routine) {
    if (!hook_) {
        routine();
        return;
    }
    const decode::Exercise before = s_;
    routine();
    hook_(r, before, s_);
}

// Marks the session as one that no window actions can produce. The script gets a note instead of a
// command, so a replay does not repeat the step.
void DecodeSession::unreachable(const std::string& what) {
    reachable_ = false;
    script_.note("no learner can do this: " + what);
}

void DecodeSession::chooseRange(int choice) {
    // The range buttons are disabled outside random mode, and choosing the current range again
    // changes nothing, so neither reaches the script.
    if (!randomMode() || choice < 1 || choice > 3 || choice == choice_) return;
    script_.add("click " + std::to_string(kRange1 + choice - 1));
    choice_ = choice;
    rangeChosen();
}

void DecodeSession::toggleMode() {
    script_.add("click " + std::to_string(kRandomCheck));
    s_.Zufall = randomMode() ? 0 : 1;
    modeToggled();
}

void DecodeSession::enterBase(std::string_view typed) {
    const std::string text = typeInto(spec(kBaseEntry), "", typed);
    const bool edited = retype(script_, kAnswerEntry, kBaseEntry, base_, text);
    script_.add("key Tab");
    // Tab is in the script either way, but the handler runs only if the entry was edited.
    if (!edited) return;
    rt::storeText(*rt::Picture::parse("N2"), rt::Var(Zahlenbasis), bytesOf(text));
    baseEntered();
}

void DecodeSession::enterNumber(std::string_view typed) {
    if (randomMode()) return;  // the typed-number entry is hidden
    const std::string text = typeInto(spec(kTypedNumber), "", typed);
    const bool edited = retype(script_, kBaseEntry, kTypedNumber, number_, text);
    script_.add("key Tab");
    if (!edited) return;
    s_.Eingabezahl = bytesOf(text);
    numberEntered();
}

void DecodeSession::answer(std::string_view typed) {
    const std::string text = typeInto(spec(kAnswerEntry), "", typed);
    const bool edited = retype(script_, kBaseEntry, kAnswerEntry, answer_, text);
    script_.add("key Enter");
    // Without an edit Antwort keeps its value, which may be the blank left by a right answer.
    // Enter still checks it, so checkPressed runs in both cases.
    if (edited) s_.Antwort = bytesOf(text);
    checkPressed();
}

// The answer is the decimal form whatever the base: an Aufgabenzahl of 255 is typed as "255".
void DecodeSession::answerRight() {
    answer(std::to_string(s_.Aufgabenzahl));
}

// Sets the base without the 2 to 16 check of baseEntered and without drawing a new task, so
// routines can be run on bases the window would refuse.
void DecodeSession::setBase(std::int32_t base) {
    unreachable("Zahlenbasis := " + std::to_string(base));
    Zahlenbasis = base;
}

// Takes raw Windows-1252 bytes past typeInto, which otherwise decides what the entry accepts; the
// UTF-8 form is only for the note.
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

// --- the window's handlers

void DecodeSession::rangeChosen() {
    // The range has to be in s_ before NEUEZAHL draws the new task.
    decode::chooseRange(s_, choice_);
    if (randomMode()) run(Routine::NEUEZAHL, [&] { decode::NEUEZAHL(s_, *this); });
}

// toggleMode has already flipped Zufall, so a new task is drawn only when random mode has just
// been switched on.
void DecodeSession::modeToggled() {
    if (randomMode()) run(Routine::NEUEZAHL, [&] { decode::NEUEZAHL(s_, *this); });
    s_.Antwort.blank();
}

// A base outside 2 to 16, such as 17, becomes 2 and its entry is shown again. The correction comes
// before NEUEZAHL, so the new task uses the valid base.
void DecodeSession::baseEntered() {
    if (Zahlenbasis < 2 || Zahlenbasis > 16) {
        Zahlenbasis = 2;
        redisplay(kBaseEntry);
    }
    if (randomMode()) run(Routine::NEUEZAHL, [&] { decode::NEUEZAHL(s_, *this); });
}

void DecodeSession::numberEntered() {
    // Blanked first, so a message standing afterwards comes from this check and not from an
    // earlier one.
    s_.Meldung.blank();
    run(Routine::ZAHLPRUEFEN, [&] { decode::ZAHLPRUEFEN(s_, *this); });
}

void DecodeSession::checkPressed() {
    run(Routine::AUSWERTEN, [&] { decode::AUSWERTEN(s_, *this); });
    // Unless the answer was right, the task and the answer stay for another try.
    if (s_.Erfolg != 1) return;
    // Without a task AUSWERTEN keeps the last verdict's Erfolg, and the window goes by it.
    s_.Antwort.blank();
    if (randomMode()) {
        run(Routine::NEUEZAHL, [&] { decode::NEUEZAHL(s_, *this); });
    } else {
        // Only the variable is blanked: number_ is untouched, so the entry is still expected to
        // show the typed number.
        s_.Eingabezahl.blank();
    }
}

std::vector<std::string> DecodeSession::expectations() const {
    std::vector<std::string> out;
    auto expect = [&](int f, const std::string& text) {
        out.push_back("expect " + std::to_string(f) + " " + quoted(text));
    };
    // These four come from the stored screen texts; the fields after them are read from s_ at the
    // time of the call.
    expect(kBaseEntry, base_);
    expect(kTaskDisplay, task_);
    expect(kTypedNumber, number_);
    expect(kAnswerEntry, answer_);
    expect(kMessageLine, shownText("s30", s_.Meldung.view()));
    expect(kVerdict, shownText("s10", s_.Ergebnis.view()));
    expect(kInsgesamt, shownNumber("N3", s_.Insgesamt));
    expect(kRichtig1, shownNumber("N3", s_.Richtig1));
    expect(kRichtig2, shownNumber("N3", s_.Richtig2));
    expect(kRichtig3, shownNumber("N3", s_.Richtig3));
    out.push_back("expect " + std::string(randomMode() ? "checked " : "unchecked ") +
                  std::to_string(kRandomCheck));
    out.push_back("expect choice " + std::to_string(kRangeBox) + " " + std::to_string(choice_));
    out.push_back("expect " + std::string(randomMode() ? "shown " : "hidden ") +
                  std::to_string(kTaskDisplay));
    out.push_back("expect " + std::string(randomMode() ? "hidden " : "shown ") +
                  std::to_string(kTypedNumber));
    out.push_back("expect " + std::string(randomMode() ? "enabled " : "disabled ") +
                  std::to_string(kRange1));
    return out;
}

}  // namespace tornavik::sessions
