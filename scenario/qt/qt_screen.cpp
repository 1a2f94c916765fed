/*
 * Turns a scenario's actions into Qt events on live widgets and reads titles, texts and states
 * back from them. QtDriver makes a QtScreen, gives it to its ScreenDriver base to own and keeps a
 * plain pointer to it for calls that need Qt types. QtScreen finds a window by id in windowing_,
 * picks a target widget (the focused control, a free background spot or the innermost widget at a
 * point), and the helpers at the top send the events straight there. Follow-up work can still be
 * queued then, so pumpEvents and settle run the queue until the windowing system is quiet.
 */
#include "scenario/qt/qt_screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <array>
#include <cstdio>
#include <utility>

#include "platform/qt/key_codes.h"
#include "platform/qt/qt_window.h"
#include "runtime/cp1252.h"
#include "runtime/events.h"
#include "runtime/text.h"
#include "scenario/system_screen.h"

namespace tornavik::qt {
namespace {

using rt::ControlKind;
using scenario::MouseClick;

// The length is passed along because a string_view need not end in a zero byte.
QString qstring(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// Searches depth first in menu order, so the first match wins. An action that opens a submenu is
// searched but never returned itself, even if its caption matches. Texts are compared exactly, "&"
// included.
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
    QStyleOptionButton option;
    // Copies the button's size and state into the option; the style computes the indicator's place
    // from these.
    option.initFrom(button);
    const bool radio = qobject_cast<QRadioButton*>(button) != nullptr;
    const QRect r = button->style()->subElementRect(
        radio ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator, &option, button);
    // If the style gives no usable rectangle, aims 4 pixels from the left edge at half height: (4,
    // 10) for a button 20 pixels high.
    return r.isValid() ? r.center() : QPoint(4, button->height() / 2);
}

// A spot of the window's own background, where no control takes the click.
QPoint freeSpot(QWidget* surface) {
    // Probes every third pixel, which is enough for any gap at least 3 pixels wide and high inside
    // the border. If controls cover every probe, the corner point (1, 1) is used.
    for (int y = 1; y < surface->height(); y += 3) {
        for (int x = 1; x < surface->width(); x += 3) {
            if (surface->childAt(x, y) == nullptr) return {x, y};
        }
    }
    return {1, 1};
}

// Translates each modifier bit on its own, so Shift and Ctrl together give both Qt modifiers.
// Other bits in `code` are ignored.
Qt::KeyboardModifiers modifiersOf(int code) {
    Qt::KeyboardModifiers modifiers;
    if (code & rt::key::Shift) modifiers |= Qt::ShiftModifier;
    if (code & rt::key::Ctrl) modifiers |= Qt::ControlModifier;
    if (code & rt::key::Alt) modifiers |= Qt::AltModifier;
    return modifiers;
}

// `modifiers` can also hold Qt::KeypadModifier, which tells a keypad key from the same key on the
// main block.
struct KeyPress {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};

// The key a keyboard presses for `code`: the first Qt key, off the keypad and then on it,
// that the Qt layer reads as `code`. None where no key gives it.
std::optional<KeyPress> keyPressFor(int code) {
    // Inverts keyCode by trying keys instead of keeping a second table, so the two cannot drift
    // apart. Each pass tries 224 Latin-1 keys (0x20 to 0xFF) and 256 special ones, at most 960
    // calls for both passes.
    const Qt::KeyboardModifiers modifiers = modifiersOf(code);
    // Qt's keys: the Latin-1 ones and the function and cursor keys.
    constexpr std::array<std::pair<int, int>, 2> kKeys = {
        {{Qt::Key_Space, 0xFF}, {0x01000000, 0x010000FF}}};
    for (const Qt::KeyboardModifiers pad : {Qt::NoModifier, Qt::KeypadModifier}) {
        for (const auto& [first, last] : kKeys) {
            for (int k = first; k <= last; ++k) {
                // The whole code is compared, modifier bits included, so a key that fits only
                // without its modifiers is passed over.
                if (keyCode(k, modifiers | pad) == code)
                    return KeyPress{static_cast<Qt::Key>(k), modifiers | pad};
            }
        }
    }
    return std::nullopt;
}

// The text is given explicitly rather than derived from the key, so the widget receives exactly
// the text the caller chose.
void sendKey(QWidget* target, KeyPress press, const QString& text) {
    QTest::sendKeyEvent(QTest::Press, target, press.key, text, press.modifiers);
    QTest::sendKeyEvent(QTest::Release, target, press.key, text, press.modifiers);
}

void clickWith(QWidget* target, MouseClick click, QPoint at) {
    using Button = MouseClick::Button;
    const Qt::KeyboardModifiers modifiers = modifiersOf(click.modifiers);
    const Qt::MouseButton button = click.button == Button::Right    ? Qt::RightButton
                                   : click.button == Button::Middle ? Qt::MiddleButton
                                                                    : Qt::LeftButton;
    // LeftDouble is neither Right nor Middle, so it has already become the left button above; just
    // the kind of click differs here.
    if (click.button == Button::LeftDouble) {
        QTest::mouseDClick(target, button, modifiers, at);
    } else {
        QTest::mouseClick(target, button, modifiers, at);
    }
}

}  // namespace

// The Qt adapter of the scenario driver: only widget calls.
class QtScreen final : public scenario::SystemScreen<QtWindowingSystem> {
  public:
    QtScreen();
    ~QtScreen() override;

    void pump() override { pumpEvents(); }
    bool quiet() override { return windowing_.quiet(); }

    std::string title(rt::WindowId window) override;
    bool takesInput(rt::WindowId window) override;
    std::optional<scenario::ControlRead> control(rt::WindowId window, int index) override;

    bool chooseMenuItem(const std::string& caption) override;
    void click(rt::WindowId window, int index, rt::ControlKind kind) override;
    void type(rt::WindowId window, const std::string& utf8) override;
    std::string paste(rt::WindowId window, const std::string& utf8) override;
    std::string key(rt::WindowId window, int code, const std::string& text) override;
    void mouse(rt::WindowId window, scenario::MouseClick click) override;
    bool hasCloseBox(rt::WindowId window) override;
    void pressCloseBox(rt::WindowId window) override;
    void activate(rt::WindowId window) override;
    scenario::Area clickArea(rt::WindowId window) override;
    void clickAt(rt::WindowId window, scenario::MouseClick click, int x, int y) override;
    rt::WindowId activatedByClickAt(rt::WindowId, int, int) override { return 0; }

    QWidget* clickSurface(rt::WindowId window) const;

  private:
    QString printFile_;  // where the program prints (see the constructor)
    // True just for the default file in the temporary folder; a file named through the environment
    // is kept for whoever asked for it.
    bool removePrintFile_ = true;
};

void pumpEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // processEvents can leave deleteLater() requests waiting, so they are sent explicitly; the
    // null receiver means all objects. Coming second, this also deletes widgets whose closing was
    // handled by the line above.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

bool settle(QtWindowingSystem& ws, rt::Runtime* runtime, std::chrono::milliseconds bound) {
    return scenario::settle(
        pumpEvents, [&ws] { return ws.quiet(); }, runtime, bound);
}

// What the program prints goes into a PDF file of the run's own, without the print dialog:
// TORNAVIK_SCENARIO_PRINT names it, else a file in the temporary folder, removed again.
QtScreen::QtScreen() {
    const QByteArray named = qgetenv("TORNAVIK_SCENARIO_PRINT");
    // An empty variable counts as unset. The process id keeps parallel runs apart: process 4321
    // prints to tornavik-scenario-4321.pdf.
    printFile_ = !named.isEmpty() ? QString::fromLocal8Bit(named)
                                  : QDir::temp().filePath(QStringLiteral("tornavik-scenario-%1.pdf")
                                                              .arg(QCoreApplication::applicationPid()));
    removePrintFile_ = named.isEmpty();
    windowing_.printInto(printFile_);
}

QtScreen::~QtScreen() {
    // If nothing was printed there is no file; remove() then just returns false, which is ignored.
    if (removePrintFile_) QFile::remove(printFile_);
}

std::string QtScreen::title(rt::WindowId window) {
    // The lookup is used unchecked here and in most methods below, so the id must belong to an
    // existing window.
    return windowing_.window(window)->outer()->windowTitle().toStdString();
}

bool QtScreen::takesInput(rt::WindowId window) {
    return windowing_.window(window)->inputEnabled();
}

std::optional<scenario::ControlRead> QtScreen::control(rt::WindowId window, int index) {
    QtWindow* w = windowing_.window(window);
    QWidget* widget = w->control(index);
    if (widget == nullptr) return std::nullopt;
    scenario::ControlRead c;
    // isHidden() is the control's own state; isVisible() would also be false whenever a parent is
    // not shown.
    c.hidden = widget->isHidden();
    // Asked of the window, because QWidget::isEnabled() is also false for a control whose parent
    // is disabled.
    c.disabled = !w->controlEnabled(index);
    QString text;
    if (auto* entry = qobject_cast<QLineEdit*>(widget)) {
        text = entry->text();
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        text = label->text();
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        text = button->text();
        c.checked = button->isChecked();
    } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
        text = box->title();
    } else {
        // A drawn control: its caption as the layout gives it.
        text = qstring(w->layout().controls[static_cast<std::size_t>(index)].text);
    }
    c.text = text.toStdString();
    return c;
}

bool chooseMenuItem(QtWindowingSystem& ws, const std::string& caption) {
    QtWindow* f = ws.frame();
    QAction* action =
        f != nullptr ? findAction(f->menuBar()->actions(), qstring(caption)) : nullptr;
    // Covers both a missing frame and a caption not found. True means an item was found and
    // triggered, and says nothing about its effect.
    if (action == nullptr) return false;
    action->trigger();
    return true;
}

bool QtScreen::chooseMenuItem(const std::string& caption) {
    // The qualifier is needed: inside the class the plain name finds this member, not the free
    // function.
    return qt::chooseMenuItem(windowing_, caption);
}

void QtScreen::click(rt::WindowId window, int index, ControlKind kind) {
    QWidget* widget = windowing_.window(window)->control(index);
    switch (kind) {
        case ControlKind::Entry:
            // At the end of its text, where typing then goes on.
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                              QPoint(widget->width() - 3, widget->height() / 2));
            break;
        // Qt check boxes and radios react on their box and label, so the centre of a control much
        // wider than its caption could miss. The cast relies on both kinds being QAbstractButton
        // widgets.
        case ControlKind::Check:
        case ControlKind::Radio:
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier,
                              indicatorCentre(static_cast<QAbstractButton*>(widget)));
            break;
        default:
            QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
            break;
    }
}

void QtScreen::type(rt::WindowId window, const std::string& utf8) {
    QtWindow* w = windowing_.window(window);
    // The target is chosen once, so all characters go to the control focused at the start even if
    // the focus moves meanwhile. Without a focused control nothing is typed.
    QWidget* target = w->control(w->focusedControl());
    if (target == nullptr) return;
    for (char32_t cp : rt::decodeUtf8(utf8)) {
        // Characters only, as a keyboard's input method delivers them: no key code that a
        // key binding of the window could take. A Latin-1 letter beyond ASCII (ä, ß) comes
        // with its own key, as from a German keyboard; no window binds those.
        const QString ch = QString::fromStdString(rt::encodeUtf8(cp));
        // 0xC0 to 0xFF are the accented Latin-1 letters, except the signs × (0xD7) and ÷ (0xF7).
        const bool latinLetter = cp >= 0xC0 && cp <= 0xFF && cp != 0xD7 && cp != 0xF7;
        // Qt numbers these keys by their capital: ä (0xE4) gives 0xC4, while ß (0xDF) has no
        // single capital and stays 0xDF.
        const int qtKey = latinLetter ? static_cast<int>(QChar(cp).toUpper().unicode()) : 0;
        // A key that keyCode would translate is replaced by 0, so the character arrives as text
        // alone.
        const int k = keyCode(qtKey, Qt::NoModifier) == 0 ? qtKey : 0;
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, ch);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, ch);
        QApplication::sendEvent(target, &release);
    }
}

std::string QtScreen::paste(rt::WindowId window, const std::string& utf8) {
    QtWindow* w = windowing_.window(window);
    QWidget* target = w->control(w->focusedControl());
    if (target == nullptr) return {};
    // Must come before the key press, since the entry reads the clipboard while handling Ctrl+V.
    // Whatever the clipboard held is replaced.
    QGuiApplication::clipboard()->setText(QString::fromStdString(utf8));
    // As a learner pastes: Ctrl+V into the entry.
    sendKey(target, {Qt::Key_V, Qt::ControlModifier}, {});
    return {};
}

std::string QtScreen::key(rt::WindowId window, int code, const std::string& text) {
    // Looked up before any widget is touched, so a code without a key sends no event and yields a
    // message instead; code 496 appears there as 0x1F0.
    const auto press = keyPressFor(code);
    if (!press) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%X", static_cast<unsigned>(code));
        return std::string("no key of a Qt keyboard gives the code ") + hex;
    }
    QtWindow* w = windowing_.window(window);
    QWidget* target = w->control(w->focusedControl());
    // With no focused control the key goes to the window's surface, or to its outer widget if it
    // has none.
    if (target == nullptr) target = w->surface() != nullptr ? w->surface() : w->outer();
    sendKey(target, *press, QString::fromStdString(text));
    return {};
}

void QtScreen::mouse(rt::WindowId window, MouseClick click) {
    QtWindow* w = windowing_.window(window);
    QWidget* surface = w->surface();
    // A window without a surface is clicked on its MDI area's viewport, the widget that lies
    // behind the child windows, or else on its outer widget.
    if (surface == nullptr)
        surface = w->mdiArea() != nullptr ? w->mdiArea()->viewport() : w->outer();
    clickWith(surface, click, freeSpot(surface));
}

bool QtScreen::hasCloseBox(rt::WindowId window) {
    return windowing_.window(window)->outer()->windowFlags() & Qt::WindowCloseButtonHint;
}

void QtScreen::pressCloseBox(rt::WindowId window) {
    // close() sends a close event as a title bar button does, so the window can still refuse it.
    windowing_.window(window)->outer()->close();
}

void QtScreen::activate(rt::WindowId window) {
    windowing_.requestActivation(*windowing_.window(window));
}

// Shared by clickArea and clickAt, so the size reported and the points clicked have the same
// origin. Unlike mouse(), it takes the outer widget for windows other than the frame. An unknown
// id gives null.
QWidget* QtScreen::clickSurface(rt::WindowId window) const {
    QtWindow* w = windowing_.window(window);
    if (w == nullptr) return nullptr;
    if (w->kind() == rt::WindowKind::Frame)
        return w->mdiArea() != nullptr ? w->mdiArea()->viewport() : w->outer();
    return w->outer();
}

scenario::Area QtScreen::clickArea(rt::WindowId window) {
    const QWidget* area = clickSurface(window);
    // Points count from 0, so an area 300 wide has x from 0 to 299.
    return {area->width(), area->height()};
}

void QtScreen::clickAt(rt::WindowId window, MouseClick click, int x, int y) {
    QWidget* area = clickSurface(window);
    // The click goes where the mouse is: to the innermost widget there.
    const QPoint at(x, y);
    QWidget* target = area->childAt(at);
    // No child under the point means the click belongs to the area's own background.
    if (target == nullptr) target = area;
    // The event needs the target's own coordinates: for a button at (40, 60), a click at (50, 65)
    // in the area becomes (10, 5).
    clickWith(target, click, target->mapFrom(area, at));
}

QtDriver::QtDriver(std::ostream& out) : QtDriver(std::make_unique<QtScreen>(), out) {}

// The base is initialised first and takes ownership, so `qt_` must be read back from it: the
// parameter is empty after the move. `this->` is needed because the parameter hides the base's
// screen(). The cast holds because this constructor accepts nothing but a QtScreen.
QtDriver::QtDriver(std::unique_ptr<QtScreen> screen, std::ostream& out)
    : ScreenDriver(std::move(screen), out), qt_(static_cast<QtScreen*>(&this->screen())) {}

QtWindowingSystem& QtDriver::windowing() {
    return qt_->windowing();
}

QWidget* QtDriver::clickSurface(rt::WindowId id) const {
    return qt_->clickSurface(id);
}

}  // namespace tornavik::qt
