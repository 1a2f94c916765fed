// The exercise of one decoding window: a task number shown as digits in the shared base
// Zahlenbasis, the learner's decimal answer, the verdict and the tally of right answers.
//
// The routines work on the state of their own window and on nothing else but
// Zahlenbasis; what they do to the window (refresh the task display, move the focus,
// draw a number) goes through the RoutineContext, so they run without a window in tests.
// They expect Zahlenbasis between 2 and 16, which the window ensures; with any other base
// NEUEZAHL and ZAHLPRUEFEN change nothing rather than divide by zero or run past the
// task display.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "decode/fields.h"
#include "runtime/routine_context.h"
#include "runtime/text.h"

namespace tornavik::decode {

// The fields the window shows and the routines share; initial values as the window opens
// before its opening sequence sets the mode and the range.
struct Exercise {
    rt::Text<34> Aufgabe;           // task digits: the last at position 32, each further two left
    std::int32_t Aufgabenzahl = 0;  // the task's decimal value; 0: no task set
    std::int32_t Zahl = 0;          // working value of NEUEZAHL and ZAHLPRUEFEN
    std::uint16_t Rest = 0;         // digit value during NEUEZAHL
    rt::Text<16> Eingabezahl;       // typed mode: the learner's number in the base
    rt::Text<16> Antwort;           // the learner's decimal answer
    std::uint16_t Antwortwert = 0;  // value of Antwort, up to 65535
    std::uint16_t Bereich = 0;      // 15: range 1, 255: range 2, anything else: range 3
    std::uint8_t Erfolg = 0;        // 1 after a right answer, 0 after a wrong one
    rt::Text<30> Meldung;           // message about the typed number
    rt::Text<10> Ergebnis;          // verdict on the last answer
    std::uint16_t Insgesamt = 0;    // right answers, all ranges
    std::uint16_t Richtig1 = 0;     // right answers, range 1
    std::uint16_t Richtig2 = 0;     // right answers, range 2
    std::uint16_t Richtig3 = 0;     // right answers, range 3
    std::uint16_t Untergrenze = 0;  // lower bound of the chosen range
    std::uint16_t Obergrenze = 0;   // upper bound of the chosen range
    std::uint8_t Zufall = 0;        // 1: random mode, 0: typed mode

    // Beside the fields above, for the worked solution that F1 shows: the task's exact
    // value (a typed one may exceed Aufgabenzahl's range) and the base it was set in, both
    // recorded when NEUEZAHL or ZAHLPRUEFEN sets a task, and whether its working has been
    // shown. A right answer to a task whose working was shown is still "Richtig" but
    // counts in no counter; the next task set counts as usual.
    std::uint64_t taskValue = 0;
    std::int32_t taskBase = 2;
    bool workingShown = false;
    // The last answer AUSWERTEN judged "Falsch", while the same task is set and no other
    // verdict has come since: F1 then says what it shows.
    rt::Text<16> wrongAnswer;
    bool answeredWrong = false;
};

// The value AUSWERTEN reads from an answer: the characters right of its last blank, each
// digit at its decimal place, every other character as the digit 0.
std::uint64_t answerValue(std::string_view answer);

// The fields the routines refresh and focus, by the names the logic tests use.
inline constexpr int kTaskDisplayField = field::Aufgabe;
inline constexpr int kTypedNumberField = field::Eingabezahl;

// The largest answer the answer entry's five characters can hold. A typed task above it
// can never be answered right.
inline constexpr std::int32_t kLargestAnswer = 99999;

// Sets the value range of choice 1, 2 or 3 of the window's range box; any other choice
// leaves the bounds as they are.
void chooseRange(Exercise& s, int choice);

// Draws a task from Untergrenze..Obergrenze and writes its digits, spaced, into Aufgabe;
// refreshes the task display.
void NEUEZAHL(Exercise& s, rt::RoutineContext& ctx);

// Right-aligns Eingabezahl and makes the number typed there the task, or reports in
// Meldung why it cannot be one (then no task is set).
void ZAHLPRUEFEN(Exercise& s, rt::RoutineContext& ctx);

// Reads Antwort as a decimal number, judges it against the task and counts a right
// answer in its range, unless the task's working was shown. Without a task it only moves the focus to the typed number.
void AUSWERTEN(Exercise& s, rt::RoutineContext& ctx);

// The routines the handlers below call, for whoever watches each one's effect.
enum class Routine { NEUEZAHL, ZAHLPRUEFEN, AUSWERTEN };
using RoutineHook = std::function<void(Routine, const Exercise& before, const Exercise& after)>;

// What each of the window's handlers does to the exercise, its routines and its focus
// moves included. The window itself only hides, shows, enables and disables controls
// before calling them; the learner sessions call the same, so neither restates the other.
// `hook`, where given, sees every routine they run.
namespace handler {
// The window has opened, with Zahlenbasis at 2: random mode, range 1, a task drawn.
void opened(Exercise& s, rt::RoutineContext& ctx, const RoutineHook& hook = {});
// Choice `choice` of the range option was clicked (the option is enabled in random mode only).
void rangeChosen(Exercise& s, int choice, rt::RoutineContext& ctx, const RoutineHook& hook = {});
// "Zufallszahl" was clicked; Zufall holds the new mode.
void modeChanged(Exercise& s, rt::RoutineContext& ctx, const RoutineHook& hook = {});
// The base entry was left with Zahlenbasis stored: a base outside 2..16 becomes 2.
void baseEntered(Exercise& s, rt::RoutineContext& ctx, const RoutineHook& hook = {});
// The window became active again: in random mode a task drawn in another base than the
// one in force (another window changed the shared base meanwhile) is drawn anew in it, as
// a base entered here draws one, so that the task shown is in the base the entry shows.
// A typed task keeps the base it was set in, as it does when the base is entered here.
void activated(Exercise& s, rt::RoutineContext& ctx, const RoutineHook& hook = {});
// The typed-number entry was left with Eingabezahl stored.
void numberEntered(Exercise& s, rt::RoutineContext& ctx, const RoutineHook& hook = {});
// "Eingabe prüfen" was pressed. Without a task AUSWERTEN leaves Erfolg as it was, so the
// focus follows the earlier verdict: to the answer after a wrong one or none, to the
// typed number after a right one.
void answerChecked(Exercise& s, rt::RoutineContext& ctx, const RoutineHook& hook = {});
}  // namespace handler

}  // namespace tornavik::decode
