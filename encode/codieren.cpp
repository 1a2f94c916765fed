#include "encode/codieren.h"

#include "encode/codewindow.h"
#include "encode/exercise.h"
#include "encode/fields.h"
#include "encode/working.h"
#include "runtime/window.h"
#include "numberbase/zahlenbasis.h"
#include "working/loesungsweg.h"

namespace tornavik::encode {

namespace {

using rt::Event;
using rt::EventCode;
using rt::Loop;

// The value ranges in the order of the option's choices.
struct ValueRange {
    std::uint16_t low, high;
};
constexpr ValueRange kValueRanges[] = {{1, 15}, {16, 255}, {256, 65535}};

// One open encoding window: the exercise, what only the window holds, and the handlers.
class CodeWindow {
  public:
    CodeWindow()
        : window_(kCodeWindow,
                  {Wertebereich, s_.Zufall, Zahlenbasis, s_.Zufallszahl, s_.Meldung, s_.Dezimalzahl,
                   s_.Antwort, s_.Ergebnis, s_.Insgesamt, s_.Richtig1, s_.Richtig2, s_.Richtig3}) {}

    void run() {
        Zahlenbasis = 2;  // shared: every open window computes in base 2 from now on
        window_.alertKey(rt::key::F1);  // the worked solution
        window_.open();
        window_.hide(field::Dezimalzahl);
        s_.Zufall = 1;
        s_.Untergrenze = 1;
        s_.Obergrenze = 15;
        NEUEZAHL(s_, window_);
        window_.focus(field::Antwort);
        window_.run([this](const Event& e) { return handle(e); });
        window_.close();
    }

  private:
    bool randomMode() const { return s_.Zufall == 1; }

    Loop handle(const Event& e) {
        if (e.code == EventCode::AlertKey && e.key == rt::key::F1) {
            working::OEFFNELOESUNGSWEG(showWorking(s_));
            return Loop::Continue;
        }
        switch (e.field) {
            case field::Wertebereich:
                if (e.code == EventCode::Accepted) rangeChosen();
                break;
            case field::Zufall:
                if (e.code == EventCode::Accepted) modeChanged();
                break;
            case field::Zahlenbasis:
                if (e.code == EventCode::Selected) window_.focus(field::Zahlenbasis);
                if (e.code == EventCode::Accepted) baseEntered();
                break;
            case field::Dezimalzahl:
                if (e.code == EventCode::Selected) window_.focus(field::Dezimalzahl);
                if (e.code == EventCode::Accepted) numberEntered();
                break;
            case field::Antwort:
                if (e.code == EventCode::Selected) window_.focus(field::Antwort);
                break;
            case field::Check:
                if (e.code == EventCode::Accepted) answerChecked();
                break;
            default:
                break;
        }
        return Loop::Continue;
    }

    void rangeChosen() {
        const int choice = window_.selectedRadio(field::Wertebereich);
        if (choice >= 1 && choice <= 3) {
            s_.Untergrenze = kValueRanges[choice - 1].low;
            s_.Obergrenze = kValueRanges[choice - 1].high;
        }
        if (randomMode()) {
            window_.focus(field::Antwort);
            NEUEZAHL(s_, window_);
        } else {
            window_.focus(field::Dezimalzahl);
        }
    }

    void modeChanged() {
        if (s_.Zufall == 1) {
            window_.hide(field::Dezimalzahl);
            window_.show(field::Zufallszahl);
            window_.enable(field::Wertebereich);
            NEUEZAHL(s_, window_);
            s_.Antwort.blank();
            window_.focus(field::Antwort);
        } else if (s_.Zufall == 0) {
            window_.hide(field::Zufallszahl);
            window_.show(field::Dezimalzahl);
            window_.disable(field::Wertebereich);
            s_.Loesung = kNoTask;
            window_.focus(field::Dezimalzahl);
            s_.Antwort.blank();
        }
    }

    void baseEntered() {
        if (Zahlenbasis < 2 || Zahlenbasis > 16) {
            Zahlenbasis = 2;
            window_.redisplay(field::Zahlenbasis);
        }
        if (randomMode()) {
            NEUEZAHL(s_, window_);
            window_.focus(field::Antwort);
        } else {
            window_.focus(field::Dezimalzahl);
        }
    }

    void numberEntered() {
        s_.Meldung.blank();
        window_.redisplay(field::Meldung);
        ZAHLPRUEFEN(s_, window_);
    }

    void answerChecked() {
        AUSWERTEN(s_);
        if (randomMode()) {
            if (s_.Erfolg == 1) {
                NEUEZAHL(s_, window_);
                s_.Antwort.blank();
            }
            window_.focus(field::Antwort);
        } else if (s_.Erfolg == 1) {
            s_.Antwort.blank();
            s_.Dezimalzahl.blank();
            window_.focus(field::Dezimalzahl);
        } else if (!s_.taskPending()) {
            window_.focus(field::Dezimalzahl);
        } else {
            window_.focus(field::Antwort);
        }
    }

    Exercise s_;
    rt::Text<5> Wertebereich{"15"};  // the chosen range's value; the handlers ask the option
    rt::Window window_;
};

}  // namespace

void CODIEREN() {
    CodeWindow window;
    window.run();
}

}  // namespace tornavik::encode
