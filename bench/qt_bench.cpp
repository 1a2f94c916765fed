// What a learner feels on real widgets, measured in a program of its own that runs
// Tornavik exactly as the shipped one does (the Qt windowing system on the main thread,
// the program's threads beside it) and acts on its widgets from outside the runtime:
//
//   tornavik-bench-qt --input N    N keypad digits into the calculator, each timed from the
//                                  key event until the display widget shows the digit and
//                                  the whole update is applied, interleaved with N bare Qt
//                                  round trips (a queued call to a waiting thread and one
//                                  back); both timed the same way; prints both medians
//   tornavik-bench-qt --tools N    opens N calculators from the menu; prints the time
//                                  until all are shown and the resident memory they took
//   tornavik-bench-qt --kinds      the widgets of one calculator window by kind, as the
//                                  minimal program takes them (buttons labels entries
//                                  groups checks others)
//
// Output: one `NAME VALUE` line per number on standard output.
#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "calculator/fields.h"
#include "calculator/layouts.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_windowing_system.h"
#include "runtime/runtime.h"
#include "scenario/qt/qt_screen.h"
#include "shell/program.h"
#include "testing/resident_memory.h"

namespace {

using Clock = std::chrono::steady_clock;
using tornavik::qt::QtWindow;
using tornavik::qt::QtWindowingSystem;
using tornavik::testing::residentKiB;

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Tornavik as it runs for real, driven from the GUI thread.
class Run {
  public:
    Run() : program_(windowing_, {}) {
        windowing_.attach(program_.input());
        program_.start();
        settle();
    }
    ~Run() {
        program_.runtime().abandon();
        settle(200);
    }

    // Until every program thread waits and the screen shows what they sent, or `ms`.
    bool settle(int ms = 10000) {
        return tornavik::qt::settle(windowing_, &program_.runtime(), std::chrono::milliseconds(ms));
    }

    // Every program thread waits with nothing queued, and every call they posted to the GUI
    // thread has run.
    bool applied() {
        return program_.runtime().waitIdle(std::chrono::milliseconds(0)) && windowing_.quiet();
    }

    bool openCalculator() { return tornavik::qt::chooseMenuItem(windowing_, "&Taschenrechner"); }

    std::vector<QtWindow*> calculators() const {
        std::vector<QtWindow*> found;
        for (QtWindow* w : windowing_.windows()) {
            if (&w->layout() == &tornavik::calculator::kTrWindow) found.push_back(w);
        }
        return found;
    }

    static QLineEdit* display(QtWindow& w) {
        for (int i = 0; i < w.controlCount(); ++i) {
            if (w.layout().controls[static_cast<std::size_t>(i)].field ==
                tornavik::calculator::trwindow::field::Anzeige)
                return qobject_cast<QLineEdit*>(w.control(i));
        }
        return nullptr;
    }

  private:
    QtWindowingSystem windowing_;
    tornavik::shell::Program program_;
};

void print(const char* name, double value) {
    std::printf("%s %.3f\n", name, value);
}

// A key press and release of a keypad key on `target`, as the keyboard sends them.
void pressKeypad(QWidget* target, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::KeypadModifier, QString(QChar(key)));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::KeypadModifier, QString(QChar(key)));
    QApplication::sendEvent(target, &release);
}

// Posts `act` to the event loop and runs the loop until `done()` holds at a moment the GUI
// thread is about to sleep, with nothing left for it to do (or 2 s pass); the microseconds
// from just before the post until that moment, or a negative number. `busy()` says that
// other threads are still at work, which may end without waking the loop: then it looks
// again at once instead of sleeping.
template <class Act, class Done, class Busy>
double timedUntilDone(QObject* context, Act act, Done done, Busy busy) {
    QEventLoop loop;
    Clock::time_point at{};
    const auto check = QObject::connect(QAbstractEventDispatcher::instance(),
                                        &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
                                            if (at != Clock::time_point{}) return;
                                            if (done()) {
                                                at = Clock::now();
                                                loop.quit();
                                            } else if (busy()) {
                                                QMetaObject::invokeMethod(
                                                    &loop, [] {}, Qt::QueuedConnection);
                                            }
                                        });
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    const auto start = Clock::now();
    QTimer::singleShot(0, context, act);
    loop.exec();
    QObject::disconnect(check);
    if (at == Clock::time_point{}) return -1;
    return std::chrono::duration<double, std::micro>(at - start).count();
}

// The bare round trip's other end: a thread waiting in Qt's event loop.
class Echo final : public QObject {
  public:
    using QObject::QObject;
};

int input(int samples) {
    Run run;
    if (!run.openCalculator() || !run.settle()) return 1;
    const auto calculators = run.calculators();
    if (calculators.size() != 1) return 1;
    QtWindow& calculator = *calculators.front();
    QLineEdit* display = Run::display(calculator);
    // Where the keyboard's keys go: the control with the focus.
    QWidget* target = calculator.control(calculator.focusedControl());
    if (target == nullptr) target = calculator.surface();
    if (display == nullptr || target == nullptr) return 1;

    QThread thread;
    Echo echo;
    echo.moveToThread(&thread);
    thread.start();
    QObject home;

    std::vector<double> keyUs, tripUs;
    int digits = 0;
    for (int i = 0; i < samples; ++i) {
        // The keypad 1 until the display is full, then C (Esc), which is not timed.
        if (digits == 15) {
            QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(target, &esc);
            QKeyEvent up(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(target, &up);
            run.settle();
            digits = 0;
        }
        // The press goes out from the event loop, as a key from the X server does; done
        // once the display shows the digit and the update is applied: every program thread
        // idle, every call they posted to the GUI thread run.
        bool changed = false;
        const auto watch =
            QObject::connect(display, &QLineEdit::textChanged, [&] { changed = true; });
        const double key = timedUntilDone(
            display, [&] { pressKeypad(target, Qt::Key_1); },
            [&] { return changed && run.applied(); }, [&] { return changed; });
        QObject::disconnect(watch);
        if (key < 0) {
            std::fprintf(stderr, "tornavik-bench-qt: the display did not change\n");
            return 1;
        }
        keyUs.push_back(key);
        ++digits;
        run.settle();

        bool back = false;
        const double trip = timedUntilDone(
            &home,
            [&] {
                QMetaObject::invokeMethod(
                    &echo,
                    [&] {
                        QMetaObject::invokeMethod(
                            &home, [&] { back = true; }, Qt::QueuedConnection);
                    },
                    Qt::QueuedConnection);
            },
            [&] { return back; }, [] { return false; });
        if (trip < 0) return 1;
        tripUs.push_back(trip);
        // A learner's keys come far apart; every thread goes back to sleep in between.
        std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
    thread.quit();
    thread.wait();
    print("key_us", median(keyUs));
    print("roundtrip_us", median(tripUs));
    return 0;
}

int tools(int count) {
    Run run;
    run.settle();
    const long before = residentKiB();
    const auto start = Clock::now();
    for (int i = 0; i < count; ++i) {
        if (!run.openCalculator()) return 1;
    }
    // Shown: every calculator's window visible and nothing left to draw or to do.
    for (;;) {
        if (!run.settle()) return 1;
        const auto open = run.calculators();
        if (static_cast<int>(open.size()) == count &&
            std::all_of(open.begin(), open.end(),
                        [](QtWindow* w) { return w->outer()->isVisible(); }))
            break;
    }
    const auto shown = Clock::now();
    print("shown_ms", std::chrono::duration<double, std::milli>(shown - start).count());
    print("rss_kib", static_cast<double>(residentKiB() - before));
    return 0;
}

int kinds() {
    Run run;
    if (!run.openCalculator() || !run.settle()) return 1;
    const auto calculators = run.calculators();
    if (calculators.size() != 1) return 1;
    QtWindow& w = *calculators.front();
    int buttons = 0, labels = 0, entries = 0, groups = 0, checks = 0, others = 0;
    for (int i = 0; i < w.controlCount(); ++i) {
        QWidget* c = w.control(i);
        if (c == nullptr) continue;
        if (qobject_cast<QPushButton*>(c))
            ++buttons;
        else if (qobject_cast<QLabel*>(c))
            ++labels;
        else if (qobject_cast<QLineEdit*>(c))
            ++entries;
        else if (qobject_cast<QGroupBox*>(c))
            ++groups;
        else if (qobject_cast<QAbstractButton*>(c))
            ++checks;
        else
            ++others;
    }
    std::printf("kinds %d %d %d %d %d %d\n", buttons, labels, entries, groups, checks, others);
    std::printf("size %d %d\n", w.surface()->width(), w.surface()->height());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QtWindowingSystem::useClassicLook();
    QApplication::setQuitOnLastWindowClosed(false);
    const auto number = [&](int i) { return i < argc ? std::atoi(argv[i]) : 0; };
    if (argc >= 3 && std::strcmp(argv[1], "--input") == 0 && number(2) > 0) return input(number(2));
    if (argc >= 3 && std::strcmp(argv[1], "--tools") == 0 && number(2) > 0) return tools(number(2));
    if (argc >= 2 && std::strcmp(argv[1], "--kinds") == 0) return kinds();
    std::fprintf(stderr, "usage: tornavik-bench-qt --input N | --tools N | --kinds\n");
    return 2;
}
