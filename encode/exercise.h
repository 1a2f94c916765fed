// The encoding exercise of one window: a task number from 1 to 65 535 in decimal, its
// expected digits in the shared base, the learner's answer, the verdict and the tally.
//
// The routines work on the state as the window's handlers call them, step by step, and
// reach the window only through the context: refresh the drawn number (field 10) or the
// message line (field 11), move the focus to the number entry (12) or the answer entry
// (13), draw a random number. They read tornavik::Zahlenbasis and never write it; the
// window keeps it within 2 to 16. Everything runs on the window's own thread.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "runtime/routine_context.h"
#include "runtime/text.h"

namespace tornavik::encode {

// A blank in position 1 of Loesung means that no task is pending.
inline constexpr std::string_view kNoTask = " 000000000000000";

// Bereich of a task: the upper bound of its value range; the option's choices 1..3.
inline constexpr std::uint16_t kRange1 = 15;
inline constexpr std::uint16_t kRange2 = 255;
inline constexpr std::uint16_t kRange3 = 65535;

// The texts the routines write, as Windows-1252 bytes.
namespace text {
inline constexpr std::string_view EmptyNumber = "UNG\xDCLTIGE EINGABE !";
inline constexpr std::string_view BadNumber = "ung\xFCltige Eingabe !";
inline constexpr std::string_view OutOfRange =
    "Bereichs\xFC"
    "ber- bzw. Unterschreitung !";
inline constexpr std::string_view NoTask = "Zahl fehlt";
inline constexpr std::string_view BlankAnswer = "UNG\xDCLTIG !";
inline constexpr std::string_view Right = "Richtig";
inline constexpr std::string_view Wrong = "Falsch";
}  // namespace text

struct Exercise {
    rt::Text<16> Loesung{kNoTask};  // expected digits, right-aligned, "0" on the left
    std::int32_t Zahl = 0;          // working copy of the task number; UMWANDELN uses it up
    std::uint16_t Stelle = 0;       // character position the routines walk
    std::uint16_t Rest = 0;         // digit value during UMWANDELN
    std::uint8_t Erfolg = 0;        // 1: the last answer was right
    rt::Text<5> Dezimalzahl{};      // the typed task number
    std::uint16_t Bereich = 0;      // 15, 255, else range 3
    rt::Text<40> Meldung{};         // message about the typed number
    rt::Text<10> Ergebnis{};        // verdict on the last answer
    rt::Text<16> Vergleich{};       // the answer as compared
    rt::Text<16> Antwort{};         // the learner's answer
    std::uint16_t Insgesamt = 0;    // right answers, all ranges
    std::uint16_t Richtig1 = 0;
    std::uint16_t Richtig2 = 0;
    std::uint16_t Richtig3 = 0;
    std::int32_t Zufallszahl = 0;  // task drawn in random mode
    std::uint16_t Untergrenze = 0;
    std::uint16_t Obergrenze = 0;
    std::uint8_t Zufall = 0;  // 1 random mode, 0 typed mode

    // Beside the fields above, for the worked solution that F1 shows: the pending task's
    // number and the base it was set in (UMWANDELN records both), and whether its working
    // has been shown. A right answer to a task whose working was shown is still "Richtig"
    // but counts in no counter; the next task set counts as usual.
    std::int32_t taskNumber = 0;
    std::int32_t taskBase = 2;
    bool workingShown = false;
    // Typed mode: the number entry holds a number ZAHLPRUEFEN refused. The task set before
    // it stays pending, but the learner no longer sees it, so nothing is judged against it
    // until the entry holds a number that is taken.
    bool numberRefused = false;
    // The last answer AUSWERTEN judged "Falsch", while the same task is pending and no other
    // verdict has come since: F1 then says what it shows.
    rt::Text<16> wrongAnswer{};
    bool answeredWrong = false;

    bool taskPending() const { return Loesung.at(1) != ' '; }
    // A pending task that the window shows as the one to answer.
    bool taskOnScreen() const { return taskPending() && !numberRefused; }
};

// Zahl as sixteen digits in base Zahlenbasis into Loesung; leaves Zahl at 0. This sets a
// new task: its number and base are recorded, its working not yet shown.
void UMWANDELN(Exercise& s);
// Checks the typed number in Dezimalzahl and, when it is valid, makes it the task.
void ZAHLPRUEFEN(Exercise& s, rt::RoutineContext& window);
// Compares Antwort with Loesung, sets Ergebnis and Erfolg, counts a right answer unless
// the task's working was shown.
void AUSWERTEN(Exercise& s);
// Draws a task from Untergrenze..Obergrenze and shows it in field 10.
void NEUEZAHL(Exercise& s, rt::RoutineContext& window);

// The bounds of value range 1, 2 or 3 into Untergrenze and Obergrenze; any other choice
// leaves them as they are.
void chooseRange(Exercise& s, int choice);

// The routines the handlers below call, for whoever watches each one's effect.
enum class Routine { NEUEZAHL, ZAHLPRUEFEN, AUSWERTEN };
using RoutineHook = std::function<void(Routine, const Exercise& before, const Exercise& after)>;

// What each of the window's handlers does to the exercise, its routines and its focus
// moves included. The window itself only hides, shows, enables and disables controls
// before calling them; the learner sessions call the same, so neither restates the other.
// `hook`, where given, sees every routine they run.
namespace handler {
// The window has opened, with Zahlenbasis at 2: random mode, range 1, a task drawn.
void opened(Exercise& s, rt::RoutineContext& window, const RoutineHook& hook = {});
// Choice `choice` of the range option was clicked.
void rangeChosen(Exercise& s, int choice, rt::RoutineContext& window, const RoutineHook& hook = {});
// "Zufallszahl" was clicked; Zufall holds the new mode.
void modeChanged(Exercise& s, rt::RoutineContext& window, const RoutineHook& hook = {});
// The base entry was left with Zahlenbasis stored: a base outside 2..16 becomes 2.
void baseEntered(Exercise& s, rt::RoutineContext& window, const RoutineHook& hook = {});
// The window became active again: in random mode a task drawn in another base than the
// one in force (another window changed the shared base meanwhile) is drawn anew in it, as
// a base entered here draws one, so that the task shown is in the base the entry shows.
// A typed task keeps the base it was set in, as it does when the base is entered here.
void activated(Exercise& s, rt::RoutineContext& window, const RoutineHook& hook = {});
// The number entry was left with Dezimalzahl stored.
void numberEntered(Exercise& s, rt::RoutineContext& window, const RoutineHook& hook = {});
// "Eingabe prüfen" was pressed. While the number entry holds a refused number, nothing is
// judged or counted and the focus goes back to that entry; its message stays.
void answerChecked(Exercise& s, rt::RoutineContext& window, const RoutineHook& hook = {});
}  // namespace handler

}  // namespace tornavik::encode
