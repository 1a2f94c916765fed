// What the Qt layer reports of a person's keys and clicks: the key codes the layouts
// store, the mouse codes of alert keys, and, with the runtime behind it, an entry that is
// completed by Enter before the button that Enter presses acts.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <array>
#include <string>
#include <vector>

#include "platform/qt/qt_window.h"
#include "platform/qt/qt_windowing_system.h"
#include "platform/qt/tests/qt_test_support.h"
#include "runtime/events.h"
#include "runtime/runtime.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace tornavik::qt {
namespace {

using rt::ControlKind;
using rt::ControlSpec;
namespace vk = rt::key;

// Two numberings meet in these tests: control(0), setFocus(1, 0, true) and focusedControl() count
// positions in this array, while events and window.focus(1) use the field numbers. The entry is
// position 0 but field 1, and the button is position 1 but field 2, so reordering the array breaks
// the tests that count by position.
constexpr std::array kControls = {
    ControlSpec{.kind = ControlKind::Entry,
                .field = 1,
                .x = 10,
                .y = 10,
                .w = 60,
                .h = 12,
                .picture = "s5",
                .bound = true},
    ControlSpec{.kind = ControlKind::Button,
                .field = 2,
                .text = "Prüfen",
                .x = 10,
                .y = 30,
                .w = 50,
                .h = 14,
                .key = vk::Enter},
};

constexpr rt::Layout kWindow{.name = "TEST$KEYS",
                             .kind = rt::WindowKind::Plain,
                             .title = "Tasten",
                             .w = 120,
                             .h = 60,
                             .controls = kControls};

struct KeyCase {
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    // The key sits in the low byte and modifiers are added above it: 0x100 for Shift, 0x200 for
    // Ctrl, 0x400 for Alt. Alt with the keypad slash is therefore 0x400 + 0x6F = 0x46F. The keypad
    // modifier adds no bit but selects another key, so 7 is 0x67 on the keypad and 0x37 on the
    // main keyboard.
    int code;
};

// The calculator's keys as its layout stores them, and a few of the main keyboard.
const std::array kKeyCases = {
    KeyCase{Qt::Key_0, Qt::KeypadModifier, 0x60},
    KeyCase{Qt::Key_7, Qt::KeypadModifier, 0x67},
    KeyCase{Qt::Key_9, Qt::KeypadModifier, 0x69},
    KeyCase{Qt::Key_Asterisk, Qt::KeypadModifier, 0x6A},
    KeyCase{Qt::Key_Plus, Qt::KeypadModifier, 0x6B},
    KeyCase{Qt::Key_Minus, Qt::KeypadModifier, 0x6D},
    KeyCase{Qt::Key_Slash, Qt::KeypadModifier, 0x6F},
    KeyCase{Qt::Key_Slash, Qt::KeypadModifier | Qt::AltModifier, 0x46F},
    KeyCase{Qt::Key_Enter, Qt::KeypadModifier, 0x0D},
    KeyCase{Qt::Key_Return, Qt::NoModifier, 0x0D},
    KeyCase{Qt::Key_Escape, Qt::NoModifier, 0x1B},
    KeyCase{Qt::Key_M, Qt::NoModifier, 0x4D},
    KeyCase{Qt::Key_R, Qt::ShiftModifier, 0x152},
    KeyCase{Qt::Key_7, Qt::NoModifier, 0x37},
    KeyCase{Qt::Key_F1, Qt::ControlModifier, 0x270},
};

class QtInput : public ::testing::Test {
  protected:
    QtInput() {
        ws.attach(sink);
        sink.answer(ws);
    }
    // Opens the window under id 1 without a runtime; keys holds the codes the window claims before
    // its controls see them. Whatever opening itself reported is taken from the sink at the end,
    // so a test starts with none of it.
    QtWindow& open(std::vector<int> keys) {
        rt::WindowView view;
        view.id = 1;
        view.layout = &kWindow;
        view.controls.resize(kWindow.controls.size());
        view.keys = std::move(keys);
        ws.openWindow(view);
        testing::showPosted(ws);
        sink.take();
        return *ws.window(1);
    }
    // Declared before ws and so destroyed after it: the sink attached in the constructor outlives
    // the windowing system.
    testing::RecordingSink sink;
    QtWindowingSystem ws{QtWindowingSystem::Mode::Scripted};
};

TEST_F(QtInput, BoundKeysArriveWithTheirStoredCodes) {
    std::vector<int> keys;
    for (const auto& c : kKeyCases)
        keys.push_back(c.code);
    QtWindow& w = open(keys);
    QWidget* entry = w.control(0);
    ws.setFocus(1, 0, true);
    testing::showPosted(ws);
    // Expecting exactly one code per press also catches a key reported twice. It relies on codes()
    // returning only what arrived since the previous round.
    for (const auto& c : kKeyCases) {
        QTest::keyClick(entry, static_cast<Qt::Key>(c.qtKey), c.modifiers);
        const auto codes = sink.codes(rt::Input::Kind::KeyPressed);
        ASSERT_EQ(codes.size(), 1u) << "code " << std::hex << c.code;
        EXPECT_EQ(codes[0], c.code);
    }
    // Bound keys never reach the control.
    EXPECT_EQ(static_cast<QLineEdit*>(entry)->text(), QString());
}

TEST_F(QtInput, UnboundKeysGoToTheControl) {
    // Only the keypad's 7 is bound, 0x60 + 7 = 0x67. The main keyboard's 7 has code 0x37 and so
    // stays an ordinary character, which is why the entry ends with one 7 and not two.
    QtWindow& w = open({vk::Numpad0 + 7});
    auto* entry = static_cast<QLineEdit*>(w.control(0));
    ws.setFocus(1, 0, true);
    testing::showPosted(ws);
    QTest::keyClick(entry, Qt::Key_7);                      // main keyboard: types
    QTest::keyClick(entry, Qt::Key_7, Qt::KeypadModifier);  // keypad: the window's
    EXPECT_EQ(entry->text(), QStringLiteral("7"));
    EXPECT_EQ(sink.codes(rt::Input::Kind::KeyPressed), std::vector<int>{0x67});
}

TEST_F(QtInput, TabIsReportedForTheRuntimeToMoveTheFocus) {
    QtWindow& w = open({});
    QWidget* entry = w.control(0);
    ws.setFocus(1, 0, true);
    testing::showPosted(ws);
    QTest::keyClick(entry, Qt::Key_Tab);
    QTest::keyClick(entry, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(sink.codes(rt::Input::Kind::FocusStep), (std::vector<int>{1, -1}));
    EXPECT_EQ(w.focusedControl(), 0) << "Qt's own focus chain stays out of it";
}

TEST_F(QtInput, APasteByAnyRoadKeepsWhatTheEntryAdmits) {
    QtWindow& w = open({});
    auto* entry = static_cast<QLineEdit*>(w.control(0));
    ws.setFocus(1, 0, true);
    testing::showPosted(ws);
    QTest::keyClicks(entry, "ab");
    sink.take();
    // The entry holds "ab" and its picture admits five characters, so three fit. The Ω has to be
    // dropped before the text is cut to length: that leaves "cde", whereas cutting first would
    // leave only "cd".
    entry->insert(QStringLiteral("cΩdefgh"));  // what a middle click or Ctrl+V inserts
    EXPECT_EQ(entry->text(), QStringLiteral("abcde"));
    EXPECT_EQ(entry->cursorPosition(), 5);
    entry->setCursorPosition(1);
    entry->backspace();
    // Backspace from position 1 removed the "a", so the cursor stands before "bcde" and only the
    // "x" fits. Text already in the entry is not pushed out by the insertion.
    entry->insert(QStringLiteral("xyz"));  // in the middle: room for one
    EXPECT_EQ(entry->text(), QStringLiteral("xbcde"));
    const auto inputs = sink.take();
    ASSERT_FALSE(inputs.empty());
    EXPECT_EQ(inputs.back().second.kind, rt::Input::Kind::TextEdited);
    EXPECT_EQ(inputs.back().second.text, "xbcde");
}

TEST_F(QtInput, ClicksOnTheBackgroundGiveMouseCodes) {
    QtWindow& w = open({});
    QWidget* surface = w.surface();
    // Four pixels in from the bottom right corner, clear of both controls, which end well short of
    // the layout's 120 by 60 units.
    const QPoint spot(surface->width() - 4, surface->height() - 4);
    QTest::mouseClick(surface, Qt::LeftButton, Qt::NoModifier, spot);
    QTest::mouseClick(surface, Qt::LeftButton, Qt::ShiftModifier, spot);
    QTest::mouseClick(surface, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier, spot);
    QTest::mouseClick(surface, Qt::RightButton, Qt::NoModifier, spot);
    QTest::mouseClick(surface, Qt::MiddleButton, Qt::NoModifier, spot);
    QTest::mouseDClick(surface, Qt::LeftButton, Qt::NoModifier, spot);
    // Left, right and middle give 1, 2 and 4, and a left double click gives 5. Modifiers add the
    // same bits as for keys: Ctrl and Alt with the left button make 0x200 + 0x400 + 1 = 0x601.
    EXPECT_EQ(sink.codes(rt::Input::Kind::MouseClicked),
              (std::vector<int>{1, 0x101, 0x601, 2, 4, 5}));
}

TEST_F(QtInput, ADisabledWindowTakesNoInput) {
    // Enter is bound so that the test covers a key the window claims as well as one meant for the
    // entry. A button click, a background click and a close request follow, and none may be
    // reported.
    QtWindow& w = open({vk::Enter});
    ws.setWindowEnabled(1, false);
    ws.setFocus(1, 0, true);
    testing::showPosted(ws);
    auto* entry = static_cast<QLineEdit*>(w.control(0));
    QTest::keyClick(entry, Qt::Key_Return);
    QTest::keyClick(entry, Qt::Key_A, Qt::NoModifier);
    QTest::mouseClick(w.control(1), Qt::LeftButton);
    QTest::mouseClick(w.surface(), Qt::LeftButton, Qt::NoModifier, QPoint(2, 2));
    w.outer()->close();
    testing::showPosted(ws);
    EXPECT_TRUE(sink.take().empty());
    EXPECT_EQ(entry->text(), QString());
}

// --- with the runtime behind the screen

struct Seen {
    rt::EventCode code;
    int field;
    std::string entryVariable;
};
// The procedure takes no arguments and returns nothing, so its observations leave through this
// global. The test clears it before starting the procedure.
std::vector<Seen> gSeen;

void entryAndButtonProcedure() {
    rt::Text<5> Eingabe;
    rt::Window window(kWindow, {Eingabe});
    window.open();
    window.focus(1);
    window.run([&](const rt::Event& e) {
        // The variable is copied while the event is handled, which shows whether the typed text
        // was stored by then. Reading it after the loop could not prove that order.
        if (e.code == rt::EventCode::Accepted) gSeen.push_back({e.code, e.field, Eingabe.str()});
        return e.accepted() == 2 ? rt::Loop::Break : rt::Loop::Continue;
    });
    window.close();
}

TEST_F(QtInput, EnterCompletesTheEntryBeforeTheButtonActs) {
    gSeen.clear();
    rt::Runtime runtime(ws, rt::RuntimeOptions{1, true});
    // From here input goes to the runtime instead of the fixture's sink, so this test checks gSeen
    // and not sink.
    ws.attach(runtime);
    runtime.startMain(entryAndButtonProcedure);
    ASSERT_TRUE(testing::settle(runtime, ws));
    QtWindow* w = ws.window(1);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->focusedControl(), 0);

    // Typed as a keyboard does, "ä" included; then Enter, the button's key.
    QWidget* entry = w->control(0);
    // The characters travel as the event's text with no key code, so "ä" does not depend on a
    // keyboard layout.
    for (const QString& ch : {QStringLiteral("4"), QStringLiteral("ä"), QStringLiteral("2")}) {
        QTest::sendKeyEvent(QTest::Click, entry, Qt::Key_unknown, ch, Qt::NoModifier);
    }
    QTest::keyClick(entry, Qt::Key_Return);
    ASSERT_TRUE(testing::settle(runtime, ws));

    ASSERT_EQ(gSeen.size(), 2u);
    EXPECT_EQ(gSeen[0].field, 1);  // the entry first, its text already stored
    // The variable holds one byte per character, "ä" being 0xE4, and is filled with blanks to its
    // five places. The literal is split because a 2 directly after \xE4 would be read as another
    // hex digit.
    EXPECT_EQ(gSeen[0].entryVariable,
              "4\xE4"
              "2  ");
    EXPECT_EQ(gSeen[1].field, 2);  // then the button
    // The button's event broke the procedure's loop, so it closes its window and returns, and the
    // wait can end.
    EXPECT_EQ(runtime.waitForEnd(), 0);
}

}  // namespace
}  // namespace tornavik::qt
