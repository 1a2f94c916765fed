// The whole program on real widgets, through the scenario driver: the splash over the
// frame and the clicks that close it or not, and the frames of the real layouts.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTimer>
#include <array>
#include <sstream>

#include "platform/qt/qt_window.h"
#include "platform/qt/qt_windowing_system.h"
#include "runtime/events.h"
#include "scenario/qt/qt_screen.h"

namespace tornavik::qt {
namespace {

namespace vk = rt::key;

class ProgramOnScreen : public ::testing::Test {
  protected:
    ProgramOnScreen() {
        driver.start(1);
        settle();
    }
    void settle() { ASSERT_TRUE(driver.settle()); }
    std::size_t openWindows() { return driver.windows().size(); }

    std::ostringstream out;
    QtDriver driver{out};
};

TEST_F(ProgramOnScreen, TheSplashOpensCentredOverTheFrame) {
    QtWindowingSystem& ws = driver.windowing();
    QtWindow* frame = ws.window(1);
    QtWindow* splash = ws.window(2);
    ASSERT_NE(frame, nullptr);
    ASSERT_NE(splash, nullptr);
    // The splash takes no keyboard: the frame keeps the activation, and its menu the keys.
    EXPECT_EQ(ws.activeWindow(), 1);
    EXPECT_TRUE(frame->outer()->isMaximized());
    EXPECT_TRUE(splash->outer()->windowFlags() & Qt::FramelessWindowHint);
    const QPoint offset =
        splash->outer()->frameGeometry().center() - frame->outer()->frameGeometry().center();
    EXPECT_LE(offset.manhattanLength(), 2);
}

TEST_F(ProgramOnScreen, OnlyPlainClicksCloseTheSplash) {
    // A click on the splash makes it active first, as on any window.
    EXPECT_EQ(driver.activate(2), "");
    settle();
    // Shift, Ctrl or Alt give other codes; the middle button none of the splash's.
    for (int code : {vk::LeftButton | vk::Shift, vk::LeftButton | vk::Ctrl,
                     vk::RightButton | vk::Alt, vk::MiddleButton}) {
        EXPECT_EQ(driver.mouse(code), "");
        settle();
        EXPECT_EQ(openWindows(), 2u) << "code " << std::hex << code;
    }
    EXPECT_EQ(driver.mouse(vk::LeftButton), "");
    settle();
    EXPECT_EQ(openWindows(), 1u);
    EXPECT_EQ(out.str(), "");
}

TEST_F(ProgramOnScreen, TheHintsWindowHasNoCloseBox) {
    EXPECT_EQ(driver.menu("&Hinweise"), "");
    settle();
    QtWindow* hints = driver.windowing().window(driver.windowing().activeWindow());
    ASSERT_NE(hints, nullptr);
    EXPECT_EQ(hints->title(), QStringLiteral("Hinweise"));
    EXPECT_FALSE(hints->outer()->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_EQ(driver.close(), "the active window has no close box");
    // Alt+F4 asks the runtime, which takes it as the window's one way out, its "OK".
    EXPECT_EQ(driver.key(vk::Alt | vk::F4, ""), "");
    settle();
    EXPECT_EQ(openWindows(), 1u);
}

// A tool window that Ctrl+F6 or Ctrl+F4 makes inactive keeps the focus the runtime gave it,
// on the screen as in the runtime: the calculator's "=" where it had it.
TEST_F(ProgramOnScreen, AnInactiveToolWindowShowsTheFocusTheRuntimeGaveIt) {
    const auto focusOf = [&](int number) {
        for (const auto& w : driver.windows()) {
            if (w.number == number) return w.focus;
        }
        return -1;
    };
    for (const char* tool : {"&Codieren", "&Taschenrechner"}) {
        EXPECT_EQ(driver.menu(tool), "");
        settle();
    }
    const int calculator = 4;  // after the frame, the splash and the encoding trainer
    const int focused = focusOf(calculator);
    ASSERT_GT(focused, 0);
    EXPECT_EQ(driver.key(vk::Ctrl | vk::F6, ""), "");
    settle();
    EXPECT_EQ(focusOf(calculator), focused) << "after Ctrl+F6";
    EXPECT_EQ(driver.key(vk::Ctrl | vk::F6, ""), "");  // back to the calculator
    settle();
    EXPECT_EQ(driver.menu("&Decodieren"), "");
    settle();
    EXPECT_EQ(driver.key(vk::Ctrl | vk::F4, ""), "");  // closes it: the calculator comes back
    settle();
    EXPECT_EQ(driver.key(vk::Ctrl | vk::F6, ""), "");
    settle();
    EXPECT_EQ(focusOf(calculator), focused) << "after Ctrl+F4 and Ctrl+F6";
}

TEST_F(ProgramOnScreen, TrainerWindowsCannotBeMaximised) {
    EXPECT_EQ(driver.menu("&Codieren"), "");
    settle();
    QtWindow* trainer = driver.windowing().window(driver.windowing().activeWindow());
    ASSERT_NE(trainer, nullptr);
    QMdiSubWindow* sub = trainer->subWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    const QSize size = sub->size();
    sub->showMaximized();
    settle();
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->size(), size);
}

// Hiding the active hints window can leave Qt's focus on the frame while its widgets count
// no window as active (seen after many inputs): the screen then follows the runtime, which
// holds the tool window that was active before, instead of showing none.
TEST_F(ProgramOnScreen, ClosingTheHintsGivesTheScreenBackToTheToolWindow) {
    QtWindowingSystem& ws = driver.windowing();
    EXPECT_EQ(driver.mouse(vk::LeftButton), "");  // closes the splash
    settle();
    EXPECT_EQ(driver.menu("&Decodieren"), "");
    settle();
    const rt::WindowId tool = ws.activeWindow();
    ASSERT_NE(ws.window(tool), nullptr);
    ASSERT_EQ(ws.window(tool)->kind(), rt::WindowKind::MdiChild);
    EXPECT_EQ(driver.menu("&Hinweise"), "");
    settle();
    EXPECT_EQ(ws.window(ws.activeWindow())->title(), QStringLiteral("Hinweise"));
    EXPECT_EQ(driver.click(5), "");
    settle();
    EXPECT_EQ(ws.activeWindow(), tool);
    QWidget* frame = ws.window(1)->outer();
    ASSERT_EQ(QGuiApplication::focusWindow(), frame->windowHandle());
    QApplication::setActiveWindow(nullptr);
    settle();
    EXPECT_EQ(ws.activeWindow(), tool);
    EXPECT_EQ(QApplication::activeWindow(), frame);
}

// A screen reader can read every window: each control is named by its layout, its
// caption or the text that labels it on its left, and a text field by what it shows. The
// reader starts after the windows have opened: until then nothing is named (Qt would keep
// an accessible object for every control named), from then on everything is.
TEST_F(ProgramOnScreen, EveryControlHasAnAccessibleNameOnceAScreenReaderListens) {
    for (const char* tool : {"&Codieren", "&Taschenrechner"}) {
        EXPECT_EQ(driver.menu(tool), "");
        settle();
    }
    ASSERT_FALSE(QAccessible::isActive()) << "a screen reader listened before the test began";
    for (QtWindow* w : driver.windowing().windows()) {
        for (int i = 0; i < w->controlCount(); ++i)
            EXPECT_TRUE(w->control(i)->accessibleName().isEmpty())
                << w->title().toStdString() << " control " << i << " named with no reader";
    }
    // As Qt says it when a reader starts (this platform has no accessibility of its own).
    driver.windowing().screenReaderStarted();
    for (QtWindow* w : driver.windowing().windows()) {
        for (int i = 0; i < w->controlCount(); ++i) {
            const auto* label = qobject_cast<const QLabel*>(w->control(i));
            const bool showsNothing =
                w->layout().controls[static_cast<std::size_t>(i)].kind == rt::ControlKind::Text &&
                label != nullptr && label->text().trimmed().isEmpty();
            EXPECT_EQ(w->control(i)->accessibleName().isEmpty(), showsNothing)
                << w->title().toStdString() << " control " << i;
        }
    }
    auto nameOf = [&](rt::WindowId id, int field) {
        QtWindow* w = driver.windowing().window(id);
        for (int i = 0; i < w->controlCount(); ++i) {
            if (w->layout().controls[static_cast<std::size_t>(i)].field == field) {
                return w->control(i)->accessibleName();
            }
        }
        return QString();
    };
    EXPECT_EQ(nameOf(3, 7), QStringLiteral("Zahlenbasis"));  // the trainer's base entry
    EXPECT_EQ(nameOf(3, 16), QStringLiteral("Eingabe prüfen"));
    EXPECT_EQ(nameOf(3, 10), QStringLiteral("Zahl, in Basis 2 zu übersetzen"));
    EXPECT_EQ(nameOf(4, 18), QStringLiteral("2 hoch 2 = 4 übernehmen"));  // a power button
    EXPECT_EQ(nameOf(4, 17), QStringLiteral("4"));                        // and the power beside it
}

// Pastes and clicks at points arrive as the clipboard and the mouse deliver them: into the
// entry with the focus, by its rules, and on whatever lies under the point.
TEST_F(ProgramOnScreen, PastesAndClicksAtPointsReachTheControls) {
    ASSERT_EQ(driver.menu("&Codieren"), "");
    settle();
    const auto shown = [&](int field) {
        for (const auto& w : driver.windows()) {
            if (!w.active) continue;
            for (const auto& c : w.controls) {
                if (c.field == field) return c.text;
            }
        }
        return std::string("(none)");
    };
    const int answer = 13;  // the encoding window's answer entry, focused on opening
    ASSERT_EQ(driver.paste("101"), "");
    settle();
    EXPECT_EQ(shown(answer), "101");

    // A click on the middle of the "Programm beenden" button closes the window.
    QtWindow* w = driver.windowing().window(driver.windowing().activeWindow());
    ASSERT_NE(w, nullptr);
    QWidget* area = driver.clickSurface(w->id());
    QWidget* button = nullptr;
    for (int i = 0; i < w->controlCount(); ++i) {
        if (w->layout().controls[static_cast<std::size_t>(i)].text == "Programm beenden")
            button = w->control(i);
    }
    ASSERT_NE(button, nullptr);
    const QPoint at = button->mapTo(area, button->rect().center());
    EXPECT_NE(driver.mouseAt(vk::LeftButton, area->width(), 0, w->id()), "");  // outside
    ASSERT_EQ(driver.mouseAt(vk::LeftButton, at.x(), at.y(), w->id()), "");
    settle();
    EXPECT_EQ(openWindows(), 1u);
    EXPECT_EQ(out.str(), "");
}

TEST(FatalError, ShowsARuntimeErrorBox) {
    QtWindowingSystem ws(QtWindowingSystem::Mode::Interactive);
    QString title;
    QString text;
    // The box waits for a person; this one reads it and presses its button.
    QTimer::singleShot(50, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            title = box->windowTitle();
            text = box->text();
            box->accept();
        }
    });
    ws.fatalError("Too few variables for the window X$Y");
    for (int i = 0; i < 50 && !ws.fatalShown(); ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    EXPECT_TRUE(ws.fatalShown());
    EXPECT_EQ(title, QStringLiteral("Runtime error"));
    EXPECT_EQ(text, QStringLiteral("Too few variables for the window X$Y"));
}

}  // namespace
}  // namespace tornavik::qt
