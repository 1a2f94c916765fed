#include "encode/codieren.h"

#include "encode/codewindow.h"
#include "encode/exercise.h"
#include "encode/fields.h"
#include "encode/working.h"
#include "lesson/lesson_draws.h"
#include "numberbase/zahlenbasis.h"
#include "runtime/window.h"
#include "loesungsweg/loesungsweg.h"

namespace tornavik::encode {

namespace {

using rt::Event;
using rt::EventCode;
using rt::Loop;

// One open encoding window: the exercise, what only the window holds, and the handlers.
class CodeWindow {
  public:
    CodeWindow()
        : window_(kCodierenWindow,
                  {Wertebereich, s_.Zufall, Zahlenbasis, s_.Zufallszahl, s_.Meldung, s_.Dezimalzahl,
                   s_.Antwort, s_.Ergebnis, s_.Insgesamt, s_.Richtig1, s_.Richtig2, s_.Richtig3}) {}

    void run() {
        Zahlenbasis = 2;  // shared: every open window computes in base 2 from now on
        window_.alertKey(rt::key::F1);  // the worked solution
        window_.open();
        window_.hide(field::Dezimalzahl);
        handler::opened(s_, draws_);
        showTitle();
        window_.run([this](const Event& e) {
            const Loop next = handle(e);
            showTitle();
            return next;
        });
        window_.close();
    }

  private:
    // While a lesson code is set, the caption says which, and which of its tasks this is.
    void showTitle() { window_.setTitle(draws_.title(kCodierenWindow.title)); }

    Loop handle(const Event& e) {
        // Back from another window with another lesson code: its first task, at once.
        if (e.code == EventCode::GainFocus && draws_.codeChanged() && s_.Zufall == 1) {
            handler::rangeChosen(s_, window_.selectedRadio(field::Wertebereich), draws_);
            return Loop::Continue;
        }
        if (e.code == EventCode::AlertKey && e.key == rt::key::F1) {
            working::OEFFNELOESUNGSWEG(showWorking(s_));
            return Loop::Continue;
        }
        if (e.code == EventCode::GainFocus) handler::activated(s_, window_);
        switch (e.field) {
            case field::Wertebereich:
                if (e.code == EventCode::Accepted) {
                    handler::rangeChosen(s_, window_.selectedRadio(field::Wertebereich), draws_);
                }
                break;
            case field::Zufall:
                if (e.code == EventCode::Accepted) modeChanged();
                break;
            case field::Zahlenbasis:
                if (e.code == EventCode::Selected) window_.focus(field::Zahlenbasis);
                if (e.code == EventCode::Accepted) handler::baseEntered(s_, draws_);
                break;
            case field::Dezimalzahl:
                if (e.code == EventCode::Selected) window_.focus(field::Dezimalzahl);
                if (e.code == EventCode::Accepted) handler::numberEntered(s_, draws_);
                break;
            case field::Antwort:
                if (e.code == EventCode::Selected) window_.focus(field::Antwort);
                break;
            case field::Check:
                if (e.code == EventCode::Accepted) handler::answerChecked(s_, draws_);
                break;
            default:
                break;
        }
        return Loop::Continue;
    }

    // The click has already toggled Zufall: the controls of the new mode, then its task.
    void modeChanged() {
        if (s_.Zufall == 1) {
            window_.hide(field::Dezimalzahl);
            window_.show(field::Zufallszahl);
            window_.enable(field::Wertebereich);
        } else if (s_.Zufall == 0) {
            window_.hide(field::Zufallszahl);
            window_.show(field::Dezimalzahl);
            window_.disable(field::Wertebereich);
        }
        handler::modeChanged(s_, draws_);
    }

    Exercise s_;
    rt::Text<5> Wertebereich{"15"};  // the chosen range's value; the handlers ask the option
    rt::Window window_;
    lesson::LessonDraws draws_{window_};  // the tasks: the lesson code's, or at random
};

}  // namespace

void CODIEREN() {
    CodeWindow window;
    window.run();
}

}  // namespace tornavik::encode
