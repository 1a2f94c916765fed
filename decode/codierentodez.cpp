#include "decode/codierentodez.h"

#include "decode/codewindow.h"
#include "decode/exercise.h"
#include "decode/fields.h"
#include "decode/working.h"
#include "lesson/lesson_draws.h"
#include "numberbase/zahlenbasis.h"
#include "runtime/events.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "loesungsweg/loesungsweg.h"

namespace tornavik::decode {
namespace {

// The click has already toggled Zufall: the controls of the new mode, then its task.
void onModeToggled(rt::Window& w, lesson::LessonDraws& draws, Exercise& s) {
    if (s.Zufall == 1) {
        w.hide(field::Eingabezahl);
        w.show(field::Aufgabe);
        w.enable(field::Wertebereich);
    } else {
        w.hide(field::Aufgabe);
        w.show(field::Eingabezahl);
        w.disable(field::Wertebereich);
    }
    handler::modeChanged(s, draws);
}

void handle(rt::Window& w, lesson::LessonDraws& draws, Exercise& s, const rt::Event& e) {
    const bool accepted = e.code == rt::EventCode::Accepted;
    const bool selected = e.code == rt::EventCode::Selected;
    // Back from another window with another lesson code: its first task, at once.
    if (e.code == rt::EventCode::GainFocus && draws.codeChanged() && s.Zufall == 1) {
        handler::rangeChosen(s, w.selectedRadio(field::Wertebereich), draws);
        return;
    }
    if (e.code == rt::EventCode::AlertKey && e.key == rt::key::F1) {
        working::OEFFNELOESUNGSWEG(showWorking(s));
        return;
    }
    if (e.code == rt::EventCode::GainFocus) handler::activated(s, w);
    switch (e.field) {
        case field::Wertebereich:
            if (accepted) handler::rangeChosen(s, w.selectedRadio(field::Wertebereich), draws);
            break;
        case field::Antwort:
            if (selected) w.focus(field::Antwort);
            break;
        case field::Check:
            if (accepted) handler::answerChecked(s, draws);
            break;
        case field::Zahlenbasis:
            if (selected) w.focus(field::Zahlenbasis);
            if (accepted) handler::baseEntered(s, draws);
            break;
        case field::Zufall:
            if (selected) w.focus(field::Zufall);
            if (accepted) onModeToggled(w, draws, s);
            break;
        case field::Eingabezahl:
            if (selected) w.focus(field::Eingabezahl);
            if (accepted) handler::numberEntered(s, draws);
            break;
        default:
            break;
    }
}

}  // namespace

void CODIERENTODEZ() {
    Exercise s;
    rt::Text<2> Wertebereich{"15"};  // the range box's variable; only its radio is asked

    rt::Window w(kCodierenToDezWindow,
                 {Wertebereich, s.Zufall, Zahlenbasis, s.Meldung, s.Antwort, s.Aufgabe,
                  s.Eingabezahl, s.Ergebnis, s.Insgesamt, s.Richtig1, s.Richtig2, s.Richtig3});
    // Every window that opens starts the shared base afresh, for all windows.
    Zahlenbasis = 2;
    w.alertKey(rt::key::F1);  // the worked solution
    w.open();
    w.hide(field::Eingabezahl);
    lesson::LessonDraws draws(w);  // the tasks: the lesson code's, or at random
    // While a lesson code is set, the caption says which, and which of its tasks this is.
    const auto showTitle = [&] { w.setTitle(draws.title(kCodierenToDezWindow.title)); };
    handler::opened(s, draws);
    showTitle();

    w.run([&](const rt::Event& e) {
        handle(w, draws, s, e);
        showTitle();
        return rt::Loop::Continue;
    });
    w.close();
}

}  // namespace tornavik::decode
