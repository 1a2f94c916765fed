/*
 * Plays a scenario on real Qt widgets: each script command becomes a synthetic mouse, key, menu or
 * close action on the widget a learner would use, and the results are read back from the widgets.
 * The program's threads answer through the windowing system, so an action has taken full effect
 * only after settle, which waits for the GUI and the runtime together. Most actions look up the
 * active window first and return an error text when there is none. An action that would simply do
 * nothing on a screen, such as clicking a hidden control, returns an empty string, which counts as
 * done.
 */
#include "scenario/qt/qt_driver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <algorithm>
#include <chrono>
#include <ostream>

#include "platform/qt/key_codes.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_windowing_system.h"
#include "platform/qt/settle.h"
#include "runtime/cp1252.h"
#include "runtime/events.h"
#include "runtime/layout.h"
#include "runtime/runtime.h"
#include "runtime/text.h"
#include "shell/program.h"

namespace tornavik::qt {
namespace {

using rt::ControlKind;

constexpr int kWatchdogMs = 10000;

// Searches depth first. An action that carries a submenu is only descended into, never returned,
// so its own caption cannot match; the text of an item must be equal to the last character.
QAction* findAction(const QList<QAction*>& actions, const QString& text) {
    for (QAction* a : actions) {
        if (a->menu() != nullptr) {
            if (QAction* inner = findAction(a->menu()->actions(), text)) return inner;
        } else if (a->text() == text) {
            return a;
        }
    }
    return nullptr;
}

// Where a click on a check box or radio lands: on its box.
QPoint indicatorCentre(QAbstractButton* button) {
    // Qt's check boxes and radios take clicks only on the indicator and caption, so the centre of
    // a wide widget with a short caption could miss. The style knows where it draws the indicator.
    QStyleOptionButton option;
    option.initFrom(button);
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    const QRect r = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
    // Without a usable rectangle the point is near the left edge at half height: (4, 10) for a
    // button 20 pixels high.
    return r.isValid() ? r.center() : QPoint(4, button->height() / 2);
}

// A spot of the window's own background, where no control takes the click.
QPoint freeSpot(QWidget* surface) {
    // Probes every third pixel, row by row from (1, 1), then (4, 1), (7, 1) and so on, and takes
    // the first point that no child covers. A gap narrower than three pixels can be passed over.
    for (int y = 1; y < surface->height(); y += 3) {
        for (int x = 1; x < surface->width(); x += 3) {
            if (surface->childAt(x, y) == nullptr) return {x, y};
        }
    }
    return {1, 1};
}

void sendKey(QWidget* target, int key, Qt::KeyboardModifiers modifiers, const QString& text) {
    QTest::sendKeyEvent(QTest::Press, target, static_cast<Qt::Key>(key), text, modifiers);
    QTest::sendKeyEvent(QTest::Release, target, static_cast<Qt::Key>(key), text, modifiers);
}

// A mouse click with mouse code `code` (button and modifiers) at `at` of `target`.
std::string clickWith(QWidget* target, int code, QPoint at) {
    // The modifiers are bits above the low byte, and the low byte alone names the button: Ctrl
    // plus LeftButton sets ControlModifier here and still reaches the LeftButton case below.
    Qt::KeyboardModifiers modifiers;
    if (code & rt::key::Shift) modifiers |= Qt::ShiftModifier;
    if (code & rt::key::Ctrl) modifiers |= Qt::ControlModifier;
    if (code & rt::key::Alt) modifiers |= Qt::AltModifier;
    switch (code & 0xFF) {
        case rt::key::LeftButton:
            QTest::mouseClick(target, Qt::LeftButton, modifiers, at);
            break;
        case rt::key::RightButton:
            QTest::mouseClick(target, Qt::RightButton, modifiers, at);
            break;
        case rt::key::MiddleButton:
            QTest::mouseClick(target, Qt::MiddleButton, modifiers, at);
            break;
        case rt::key::LeftDouble:
            QTest::mouseDClick(target, Qt::LeftButton, modifiers, at);
            break;
        default:
            return "no mouse button has the code " + std::to_string(code);
    }
    return {};
}

}  // namespace

QtDriver::QtDriver(std::ostream& out)
    : windowing_(std::make_unique<QtWindowingSystem>(QtWindowingSystem::Mode::Scripted)) {
    // The handler keeps a reference to the stream, so the stream must outlive this driver.
    windowing_->onFatal = [&out](const std::string& text) { out << "fatal \"" << text << "\"\n"; };
}

QtDriver::~QtDriver() {
    // A run the script has left: its threads unwind, closing their windows.
    if (program_) program_->runtime().abandon();
    // The program was given a reference to the windowing system and has to go before it. The
    // settling afterwards runs without a runtime and gives the GUI up to 100 ms to finish.
    program_.reset();
    settleFor(100);
}

void QtDriver::start(unsigned seed) {
    // A second start keeps the program that is already there, and its seed.
    if (program_) return;
    program_ = std::make_unique<shell::Program>(*windowing_, shell::ProgramOptions{seed, true});
    // The windowing system gets its input sink before the program's threads start, so that
    // whatever is reported from the first window on has somewhere to go.
    windowing_->attach(program_->input());
    program_->start();
}

bool QtDriver::settle() {
    return settleFor(kWatchdogMs);
}

bool QtDriver::settleFor(int ms) {
    return settleGui(*windowing_, program_ ? &program_->runtime() : nullptr, ms);
}

std::optional<int> QtDriver::exitCode() {
    if (!program_) return std::nullopt;
    return program_->exitCode();
}

std::size_t QtDriver::threadCount() {
    return program_ ? program_->runtime().threadCount() : 0;
}

QtWindow* QtDriver::active() const {
    // Null when no window is active; callers check for it.
    return windowing_->window(windowing_->activeWindow());
}

std::vector<scenario::ShownWindow> QtDriver::windows() {
    std::vector<scenario::ShownWindow> shown;
    const rt::WindowId activeId = windowing_->activeWindow();
    for (QtWindow* w : windowing_->windows()) {
        scenario::ShownWindow s;
        s.number = w->id();
        s.title = w->outer()->windowTitle().toStdString();
        s.kind = w->layout().kind;
        s.active = w->id() == activeId;
        s.disabled = !w->inputEnabled();
        const int focus = w->focusedControl();
        s.focus = focus >= 0 ? w->layout().controls[static_cast<std::size_t>(focus)].field : 0;
        for (int i = 0; i < w->controlCount(); ++i) {
            const rt::ControlSpec& spec = w->layout().controls[static_cast<std::size_t>(i)];
            QWidget* widget = w->control(i);
            if (spec.field == 0 || widget == nullptr) continue;
            scenario::ShownControl c;
            c.field = spec.field;
            c.kind = spec.kind;
            // isHidden is about the widget's own state. isVisible would also be false for a
            // control whose window is not on the screen.
            c.hidden = widget->isHidden();
            c.disabled = !w->controlEnabled(i);
            QString text;
            if (auto* entry = qobject_cast<QLineEdit*>(widget)) {
                text = entry->text();
            } else if (auto* label = qobject_cast<QLabel*>(widget)) {
                text = label->text();
            } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
                text = button->text();
                // A radio never counts as checked here; which one is selected is told by the
                // choice of its option.
                c.checked = spec.kind == ControlKind::Check && button->isChecked();
            } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
                text = box->title();
            } else {
                // Any other kind of widget has no text to ask for, so the layout's caption stands
                // in.
                text =
                    QString::fromUtf8(spec.text.data(), static_cast<qsizetype>(spec.text.size()));
            }
            if (spec.kind == ControlKind::Option) {
                // The choice is the selected radio's position among the radios of this option, in
                // control order. With three radios and the second checked, n runs 1, 2, 3 and the
                // choice becomes 2; radios of other options are skipped before n counts. The cast
                // relies on each Radio control having a QRadioButton.
                int n = 0;
                for (int r = 0; r < w->controlCount(); ++r) {
                    const auto& radio = w->layout().controls[static_cast<std::size_t>(r)];
                    if (radio.kind != ControlKind::Radio || radio.parent != spec.field) continue;
                    ++n;
                    if (static_cast<QRadioButton*>(w->control(r))->isChecked()) c.choice = n;
                }
            }
            c.text = rt::trimRight(text.toStdString());
            s.controls.push_back(std::move(c));
        }
        std::sort(s.controls.begin(), s.controls.end(),
                  [](const auto& a, const auto& b) { return a.field < b.field; });
        shown.push_back(std::move(s));
    }
    return shown;
}

std::string QtDriver::menu(const std::string& text) {
    QtWindow* f = windowing_->frame();
    if (f == nullptr) return "no frame is open";
    for (const auto& m : f->layout().menu) {
        if (!rt::menuTextMatches(m.text, text)) continue;
        // Naming a drop-down succeeds without opening it; only its items do something.
        if (m.dropDown) return {};
        // The script's text is matched loosely against the layout first; the layout's own text
        // then finds the action, because findAction compares exactly.
        QAction* action =
            findAction(f->menuBar()->actions(),
                       QString::fromUtf8(m.text.data(), static_cast<qsizetype>(m.text.size())));
        if (action == nullptr) return "the menu bar shows no item \"" + text + "\"";
        action->trigger();
        return {};
    }
    return "the frame has no menu item \"" + text + "\"";
}

std::string QtDriver::click(int field) {
    QtWindow* w = active();
    if (w == nullptr) return "no active window";
    const int i = rt::indexOfField(w->layout(), field);
    if (i < 0) return "the window has no field " + std::to_string(field);
    QWidget* widget = w->control(i);
    if (widget == nullptr || widget->isHidden()) return {};  // a click on nothing
    switch (w->layout().controls[static_cast<std::size_t>(i)].kind) {
        case ControlKind::Entry:
            // The command puts the focus into the entry; where it is already, a click would
            // only drop the selection that the next typing is meant to replace.
            if (w->focusedControl() == i) return {};
            // At the end of its text, where typing then goes on.
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                              QPoint(widget->width() - 3, widget->height() / 2));
            return {};
        case ControlKind::Button:
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
            return {};
        case ControlKind::Check:
        case ControlKind::Radio: {
            auto* button = static_cast<QAbstractButton*>(widget);
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, indicatorCentre(button));
            return {};
        }
        default:
            return {};  // display-only controls take no clicks
    }
}

std::string QtDriver::type(const std::string& utf8) {
    QtWindow* w = active();
    if (w == nullptr) return "no active window";
    QWidget* target = w->control(w->focusedControl());
    // With no focused control the typing goes nowhere, which is not an error.
    if (target == nullptr) return {};
    for (char32_t cp : rt::decodeUtf8(utf8)) {
        // Characters only, as a keyboard's input method delivers them: no key code that a
        // key binding of the window could take. A Latin-1 letter beyond ASCII (ä, ß) comes
        // with its own key, as from a German keyboard; no window binds those.
        const QString ch = QString::fromStdString(rt::encodeUtf8(cp));
        // 0xD7 and 0xF7 are the multiplication and division signs, which lie among the letters of
        // this range.
        const bool latinLetter = cp >= 0xC0 && cp <= 0xFF && cp != 0xD7 && cp != 0xF7;
        // Qt's key codes for these letters are the code points of the capitals: ä (0xE4) becomes
        // 0xC4, the key of Ä, while ß has no single capital and stays 0xDF.
        const int qtKey = latinLetter ? static_cast<int>(QChar(cp).toUpper().unicode()) : 0;
        const int k = keyCode(qtKey, Qt::NoModifier) == 0 ? qtKey : 0;
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, ch);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, ch);
        QApplication::sendEvent(target, &release);
    }
    return {};
}

std::string QtDriver::paste(const std::string& utf8) {
    QtWindow* w = active();
    if (w == nullptr) return "no active window";
    QWidget* target = w->control(w->focusedControl());
    if (target == nullptr) return {};
    // This replaces what the clipboard held, and nothing puts it back.
    QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
    // As a learner pastes: Ctrl+V into the entry.
    sendKey(target, Qt::Key_V, Qt::ControlModifier, {});
    return {};
}

std::string QtDriver::key(int code, const std::string& text) {
    QtWindow* w = active();
    if (w == nullptr) return "no active window";
    QWidget* target = w->control(w->focusedControl());
    // Without a focused control the key still goes to the window itself, so that its key bindings
    // can take it.
    if (target == nullptr) target = w->surface() != nullptr ? w->surface() : w->outer();
    const auto press = keyPressFor(code);
    if (!press) {
        // No key of a keyboard gives this code; only a binding can take it.
        if (w->binds(code) && w->inputEnabled()) {
            // The index is -1 because the key belongs to no control. If the window does not bind
            // the code or takes no input, the key has no effect and the script goes on.
            windowing_->report(w->id(), rt::Input{rt::Input::Kind::KeyPressed, -1, code, {}});
        }
        return {};
    }
    sendKey(target, press->key, press->modifiers, QString::fromStdString(text));
    return {};
}

std::string QtDriver::mouse(int code) {
    QtWindow* w = active();
    if (w == nullptr) return "no active window";
    QWidget* surface = w->surface();
    // A frame with an MDI area is clicked on the area's viewport, where freeSpot also keeps clear
    // of the child windows.
    if (surface == nullptr)
        surface = w->mdiArea() != nullptr ? w->mdiArea()->viewport() : w->outer();
    return clickWith(surface, code, freeSpot(surface));
}

std::string QtDriver::close() {
    QtWindow* w = active();
    if (w == nullptr) return "no active window";
    if (!(w->outer()->windowFlags() & Qt::WindowCloseButtonHint) &&
        w->kind() != rt::WindowKind::Frame) {
        return "the active window has no close box";
    }
    // QWidget::close sends the close event that a close box would, so the window's own handling
    // decides what follows.
    w->outer()->close();
    return {};
}

std::string QtDriver::activate(int number) {
    QtWindow* w = windowing_->window(number);
    if (w == nullptr) return "window " + std::to_string(number) + " is not open";
    // This only asks, as a learner's click would. The runtime may refuse, so an empty result does
    // not mean that the window became active.
    windowing_->requestActivation(*w);
    return {};
}

std::string QtDriver::wait(long long hundredths) {
    if (!program_) return {};
    rt::Runtime& runtime = program_->runtime();
    const long long until = runtime.now() + hundredths;
    for (;;) {
        // The next tick is read afresh each round, since settling lets the program set or stop
        // timers. From 500, a wait of 100 with ticks due at 540, 580 and 620 stops at the first
        // two, then moves the clock to 600.
        const auto tick = runtime.nextTimerTick();
        if (!tick || *tick > until) break;
        runtime.advanceClockTo(*tick);
        if (!settle()) return "the program did not become idle";
    }
    runtime.advanceClockTo(until);
    settle();
    return {};
}

QWidget* QtDriver::clickArea(int number) const {
    QtWindow* w = windowing_->window(number == 0 ? windowing_->activeWindow() : number);
    if (w == nullptr) return nullptr;
    // Points in a frame count from the corner of its MDI viewport, so the menu bar lies outside
    // them.
    if (w->kind() == rt::WindowKind::Frame)
        return w->mdiArea() != nullptr ? w->mdiArea()->viewport() : w->outer();
    return w->outer();
}

std::string QtDriver::mouseAt(int code, int x, int y, int number) {
    QWidget* area = clickArea(number);
    if (area == nullptr) return "window " + std::to_string(number) + " is not open";
    // Valid points run from 0 to one less than the size: in an area of 200 x 100 the last one is
    // 199 99.
    if (x < 0 || y < 0 || x >= area->width() || y >= area->height()) {
        return "the point " + std::to_string(x) + " " + std::to_string(y) +
               " lies outside the window (" + std::to_string(area->width()) + " x " +
               std::to_string(area->height()) + ")";
    }
    // The click goes where the mouse is: to the innermost widget there.
    const QPoint at(x, y);
    QWidget* target = area->childAt(at);
    if (target == nullptr) target = area;
    // The point is converted to the target's own coordinates: for a child at (30, 40), the point
    // (35, 50) becomes (5, 10).
    return clickWith(target, code, target->mapFrom(area, at));
}

rt::Runtime* QtDriver::runtime() {
    return program_ ? &program_->runtime() : nullptr;
}

}  // namespace tornavik::qt
