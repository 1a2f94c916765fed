/*
 * Sets encoding tasks and judges answers by changing one Exercise in place. The drawn number in
 * NEUEZAHL and the typed one in ZAHLPRUEFEN both end up in Zahl, with the range in Bereich, and
 * pass through UMWANDELN, which writes the digits that AUSWERTEN later compares with. The handlers
 * run these routines in the order a window event needs and read Erfolg and taskPending()
 * afterwards to choose the next task and the focus.
 */
#include "encode/exercise.h"

#include "encode/fields.h"
#include "numberbase/zahlenbasis.h"

namespace tornavik::encode {

namespace {


// The value ranges in the order of the option's choices.
struct ValueRange {
    std::uint16_t low, high;
};
constexpr ValueRange kValueRanges[] = {{1, kRange1}, {16, kRange2}, {256, kRange3}};

template <typename F>
void run(Routine r, Exercise& s, const RoutineHook& hook, F routine) {
    if (!hook) {
        routine();
        return;
    }
    // The routines change s in place, so the earlier state has to be copied first; without a hook
    // nobody needs the copy and none is made.
    const Exercise before = s;
    routine();
    hook(r, before, s);
}

void draw(Exercise& s, rt::RoutineContext& window, const RoutineHook& hook) {
    run(Routine::NEUEZAHL, s, hook, [&] { NEUEZAHL(s, window); });
}

bool isDecimalDigit(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code >= '0' && code <= '9';
}

}  // namespace

// Repeated division yields the digits from the right: 10 in base 2 leaves the remainders 0, 1, 0,
// 1, which go to positions 16 down to 13 over a text preset with zeros.
void UMWANDELN(Exercise& s) {
    // The window never lets another base through; should one arrive all the same, base 2
    // keeps the division defined and the loop finite.
    const std::int32_t basis = usableBase(Zahlenbasis);
    s.taskNumber = s.Zahl;
    s.taskBase = basis;
    s.workingShown = false;
    s.answeredWrong = false;
    s.Loesung = "0000000000000000";
    s.Stelle = 16;
    do {
        s.Rest = static_cast<std::uint16_t>(s.Zahl % basis);
        s.Zahl /= basis;
        s.Loesung.at(s.Stelle) = digitChar(s.Rest);
        --s.Stelle;
        // A task number up to 65 535 needs at most sixteen digits; the position check
        // only guards the text's end.
    } while (s.Zahl != 0 && s.Stelle != 0);
}

void ZAHLPRUEFEN(Exercise& s, rt::RoutineContext& window) {
    s.numberRefused = true;  // until the number proves valid
    s.Dezimalzahl.alignRight();
    s.Stelle = 1;
    s.Erfolg = 1;
    // Stops at the first character that is not blank, where the digit check below goes on: "42"
    // becomes "00042" with Stelle at 4. A blank further in, as in "4 2", stays and fails as no
    // digit. Reaching position 6 means there were only blanks.
    while (s.Stelle <= 5 && s.Dezimalzahl.at(s.Stelle) == ' ') {
        s.Dezimalzahl.at(s.Stelle) = '0';
        ++s.Stelle;
    }
    if (s.Stelle == 6) {
        s.Meldung = text::EmptyNumber;
        window.redisplay(field::Meldung);
        window.focus(field::Dezimalzahl);
        return;
    }
    for (; s.Stelle <= 5; ++s.Stelle) {
        if (!isDecimalDigit(s.Dezimalzahl.at(s.Stelle))) {
            s.Meldung = text::BadNumber;
            s.Erfolg = 0;
            break;
        }
    }
    if (s.Erfolg == 0) {
        window.focus(field::Dezimalzahl);
        return;
    }
    // Five digits reach at most 99 999, which 32 bits hold, so the range can wait until the whole
    // value is built. A refused value stays in Zahl, but the pending Loesung and its Bereich are
    // untouched.
    s.Zahl = 0;
    for (std::size_t pos = 1; pos <= 5; ++pos)
        s.Zahl = s.Zahl * 10 + (s.Dezimalzahl.at(pos) - '0');
    if (s.Zahl >= 65536 || s.Zahl == 0) {
        s.Meldung = text::OutOfRange;
        window.focus(field::Dezimalzahl);
        return;
    }
    s.Bereich = s.Zahl < 16 ? kRange1 : s.Zahl < 256 ? kRange2 : kRange3;
    s.numberRefused = false;
    UMWANDELN(s);
    window.focus(field::Antwort);
}

void AUSWERTEN(Exercise& s) {
    // Cleared ahead of the early returns, so that an older wrong answer does not stay marked when
    // this one is blank or no task is pending.
    s.answeredWrong = false;
    if (!s.taskPending()) {
        s.Erfolg = 0;
        s.Ergebnis = text::NoTask;
        return;
    }
    s.Vergleich = "0000000000000000";
    s.Antwort.alignRight();
    s.Stelle = 16;
    // Copies from the right onto zeros until a blank, so leading zeros make no difference: "FF"
    // and "0FF" compare alike. Of "F F" only the last F is taken.
    while (s.Stelle != 0 && s.Antwort.at(s.Stelle) != ' ') {
        s.Vergleich.at(s.Stelle) = s.Antwort.at(s.Stelle);
        --s.Stelle;
    }
    // After right alignment a blank in the last position means that nothing was typed. Without
    // this test the zeros in Vergleich would be judged as an answer.
    if (s.Stelle == 16) {
        s.Erfolg = 0;
        s.Ergebnis = text::BlankAnswer;
        return;
    }
    if (s.Vergleich == s.Loesung) {
        s.Ergebnis = text::Right;
        s.Erfolg = 1;
        // Once the learner has seen the working, the answer proves nothing to count.
        if (!s.workingShown) {
            if (s.Bereich == kRange1) {
                ++s.Richtig1;
            } else if (s.Bereich == kRange2) {
                ++s.Richtig2;
            } else {
                ++s.Richtig3;
            }
            ++s.Insgesamt;
        }
        s.Loesung.at(1) = ' ';  // the task is used up
    } else {
        // The task stays pending for another try.
        s.Ergebnis = text::Wrong;
        s.Erfolg = 0;
        s.wrongAnswer = s.Antwort;
        s.answeredWrong = true;
    }
}

void NEUEZAHL(Exercise& s, rt::RoutineContext& window) {
    s.Zufallszahl = window.random(s.Untergrenze, s.Obergrenze);
    // The upper bounds are the range constants themselves, so the bound serves as the Bereich by
    // which AUSWERTEN picks the counter. Zufallszahl keeps the number for display while UMWANDELN
    // divides Zahl down to 0.
    s.Bereich = s.Obergrenze;
    window.redisplay(field::Zufallszahl);
    s.Zahl = s.Zufallszahl;
    UMWANDELN(s);
}

void chooseRange(Exercise& s, int choice) {
    if (choice < 1 || choice > 3) return;
    s.Untergrenze = kValueRanges[choice - 1].low;
    s.Obergrenze = kValueRanges[choice - 1].high;
}

namespace handler {

void opened(Exercise& s, rt::RoutineContext& window, const RoutineHook& hook) {
    s.Zufall = 1;
    // Both bounds start at 0, so a range has to be chosen before the first draw.
    chooseRange(s, 1);
    draw(s, window, hook);
    window.focus(field::Antwort);
}

void rangeChosen(Exercise& s, int choice, rt::RoutineContext& window, const RoutineHook& hook) {
    chooseRange(s, choice);
    if (s.Zufall == 1) {
        window.focus(field::Antwort);
        draw(s, window, hook);
    } else {
        window.focus(field::Dezimalzahl);
    }
}

void modeChanged(Exercise& s, rt::RoutineContext& window, const RoutineHook& hook) {
    s.numberRefused = false;  // either mode starts without a refused number
    if (s.Zufall == 1) {
        draw(s, window, hook);
        s.Antwort.blank();
        window.focus(field::Antwort);
    } else if (s.Zufall == 0) {
        // Drops the drawn task along with its number; until a typed number is accepted, AUSWERTEN
        // answers with NoTask.
        s.Loesung = kNoTask;
        window.focus(field::Dezimalzahl);
        s.Antwort.blank();
    }
}

void baseEntered(Exercise& s, rt::RoutineContext& window, const RoutineHook& hook) {
    if (!baseInRange(Zahlenbasis)) {
        Zahlenbasis = 2;
        window.redisplay(field::Zahlenbasis);
    }
    if (s.Zufall == 1) {
        draw(s, window, hook);
        window.focus(field::Antwort);
    } else {
        window.focus(field::Dezimalzahl);
    }
}

void activated(Exercise& s, rt::RoutineContext& window, const RoutineHook& hook) {
    // The range test prevents needless draws: UMWANDELN records the base it really used, so with a
    // shared base outside the range taskBase would differ at each activation and the task would
    // change every time.
    if (s.Zufall == 1 && s.taskBase != Zahlenbasis && baseInRange(Zahlenbasis)) draw(s, window, hook);
}

void numberEntered(Exercise& s, rt::RoutineContext& window, const RoutineHook& hook) {
    // ZAHLPRUEFEN writes Meldung only when it refuses a number, so the message about the previous
    // one has to go first.
    s.Meldung.blank();
    window.redisplay(field::Meldung);
    run(Routine::ZAHLPRUEFEN, s, hook, [&] { ZAHLPRUEFEN(s, window); });
}

void answerChecked(Exercise& s, rt::RoutineContext& window, const RoutineHook& hook) {
    if (s.Zufall != 1 && s.numberRefused) {
        window.focus(field::Dezimalzahl);
        return;
    }
    run(Routine::AUSWERTEN, s, hook, [&] { AUSWERTEN(s); });
    if (s.Zufall == 1) {
        if (s.Erfolg == 1) {
            draw(s, window, hook);
            s.Antwort.blank();
        }
        window.focus(field::Antwort);
    } else if (s.Erfolg == 1) {
        s.Antwort.blank();
        s.Dezimalzahl.blank();
        window.focus(field::Dezimalzahl);
    } else if (!s.taskPending()) {
        window.focus(field::Dezimalzahl);
    } else {
        window.focus(field::Antwort);
    }
}

}  // namespace handler

}  // namespace tornavik::encode
