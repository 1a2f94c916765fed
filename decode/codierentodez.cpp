#include "decode/codierentodez.h"

#include "decode/codewindow.h"
#include "decode/exercise.h"
#include "decode/working.h"
#include "runtime/events.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "numberbase/zahlenbasis.h"
#include "working/loesungsweg.h"

namespace tornavik::decode {
namespace {

// Field numbers of CODEWINDOW.
constexpr int kRangeBox = 1;
constexpr int kRandomCheck = 6;
constexpr int kBaseEntry = 7;
constexpr int kMessageLine = 8;
constexpr int kAnswerEntry = 9;
constexpr int kTaskDisplay = kTaskDisplayField;
constexpr int kTypedNumber = kTypedNumberField;
constexpr int kCheckButton = 26;

bool randomMode(const Exercise& s) {
    return s.Zufall == 1;
}

void onRangeChosen(rt::Window& w, Exercise& s) {
    chooseRange(s, w.selectedRadio(kRangeBox));
    // The range box is disabled in typed mode, so this is the random mode's path.
    if (randomMode(s)) {
        w.focus(kAnswerEntry);
        NEUEZAHL(s, w);
    } else {
        w.focus(kTypedNumber);
    }
}

// Without a task AUSWERTEN leaves Erfolg as it was, so the focus follows the earlier
// verdict: to the answer after a wrong one or none, to the typed number after a right one.
void onCheckPressed(rt::Window& w, Exercise& s) {
    AUSWERTEN(s, w);
    if (randomMode(s)) {
        if (s.Erfolg == 1) {
            NEUEZAHL(s, w);
            s.Antwort.blank();
        }
        w.focus(kAnswerEntry);
    } else if (s.Erfolg == 1) {
        s.Antwort.blank();
        s.Eingabezahl.blank();
        w.focus(kTypedNumber);
    } else {
        w.focus(kAnswerEntry);
    }
}

void onBaseEntered(rt::Window& w, Exercise& s) {
    if (Zahlenbasis < 2 || Zahlenbasis > 16) {
        Zahlenbasis = 2;
        w.redisplay(kBaseEntry);
    }
    if (randomMode(s)) {
        NEUEZAHL(s, w);
        w.focus(kAnswerEntry);
    } else {
        w.focus(kTypedNumber);
    }
}

// The click has already toggled Zufall when this runs.
void onModeToggled(rt::Window& w, Exercise& s) {
    if (randomMode(s)) {
        w.hide(kTypedNumber);
        w.show(kTaskDisplay);
        w.enable(kRangeBox);
        NEUEZAHL(s, w);
        s.Antwort.blank();
        w.focus(kAnswerEntry);
    } else {
        w.hide(kTaskDisplay);
        w.show(kTypedNumber);
        w.disable(kRangeBox);
        w.focus(kTypedNumber);
        s.Antwort.blank();
    }
}

void onTypedNumberEntered(rt::Window& w, Exercise& s) {
    s.Meldung.blank();
    w.redisplay(kMessageLine);
    ZAHLPRUEFEN(s, w);
    w.focus(kAnswerEntry);
}

void handle(rt::Window& w, Exercise& s, const rt::Event& e) {
    const bool accepted = e.code == rt::EventCode::Accepted;
    const bool selected = e.code == rt::EventCode::Selected;
    if (e.code == rt::EventCode::AlertKey && e.key == rt::key::F1) {
        working::OEFFNELOESUNGSWEG(showWorking(s));
        return;
    }
    switch (e.field) {
        case kRangeBox:
            if (accepted) onRangeChosen(w, s);
            break;
        case kAnswerEntry:
            if (selected) w.focus(kAnswerEntry);
            break;
        case kCheckButton:
            if (accepted) onCheckPressed(w, s);
            break;
        case kBaseEntry:
            if (selected) w.focus(kBaseEntry);
            if (accepted) onBaseEntered(w, s);
            break;
        case kRandomCheck:
            if (selected) w.focus(kRandomCheck);
            if (accepted) onModeToggled(w, s);
            break;
        case kTypedNumber:
            if (selected) w.focus(kTypedNumber);
            if (accepted) onTypedNumberEntered(w, s);
            break;
        default:
            break;
    }
}

}  // namespace

void CODIERENTODEZ() {
    Exercise s;
    rt::Text<2> Wertebereich{"15"};  // the range box's variable; only its radio is asked

    rt::Window w(kCodeWindow,
                 {Wertebereich, s.Zufall, Zahlenbasis, s.Meldung, s.Antwort, s.Aufgabe,
                  s.Eingabezahl, s.Ergebnis, s.Insgesamt, s.Richtig1, s.Richtig2, s.Richtig3});
    // Every window that opens starts the shared base afresh, for all windows.
    Zahlenbasis = 2;
    w.alertKey(rt::key::F1);  // the worked solution
    w.open();
    s.Zufall = 1;
    w.hide(kTypedNumber);
    chooseRange(s, 1);
    NEUEZAHL(s, w);
    w.focus(kAnswerEntry);

    w.run([&](const rt::Event& e) {
        handle(w, s, e);
        return rt::Loop::Continue;
    });
    w.close();
}

}  // namespace tornavik::decode
