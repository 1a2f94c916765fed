// What an entry tells a screen reader: the pieces of its text asked for, offset by offset
// (every query has an answer within the text, the end of the text belongs to its last
// word), and the selection when the program gives it the focus.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <array>
#include <utility>

#include "platform/qt/accessibility.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_windowing_system.h"
#include "platform/qt/tests/qt_test_support.h"

namespace tornavik::qt {
namespace {

TEST(TextPiece, EveryBoundaryAtBeforeAndAfterEachOffset) {
    const QString text = QStringLiteral("12 AB");
    struct Case {
        int offset;
        QAccessible::TextBoundaryType boundary;
        int step;
        TextPiece piece;
    };
    for (const Case& c : {
             Case{0, QAccessible::CharBoundary, 0, {0, 1}},
             Case{5, QAccessible::CharBoundary, 0, {5, 5}},   // no character at the end
             Case{5, QAccessible::CharBoundary, -1, {4, 5}},
             Case{0, QAccessible::CharBoundary, -1, {0, 0}},
             Case{4, QAccessible::CharBoundary, 1, {5, 5}},
             Case{0, QAccessible::WordBoundary, 0, {0, 3}},   // a word with its blank
             Case{2, QAccessible::WordBoundary, 0, {0, 3}},
             Case{5, QAccessible::WordBoundary, 0, {3, 5}},   // the end: the last word
             Case{99, QAccessible::WordBoundary, 0, {3, 5}},  // beyond it, the same
             Case{-1, QAccessible::WordBoundary, 0, {0, 3}},
             Case{5, QAccessible::WordBoundary, -1, {0, 3}},
             Case{0, QAccessible::WordBoundary, 1, {3, 5}},
             Case{3, QAccessible::WordBoundary, 1, {5, 5}},
             Case{5, QAccessible::LineBoundary, 0, {0, 5}},
             Case{2, QAccessible::SentenceBoundary, -1, {0, 0}},
             Case{2, QAccessible::NoBoundary, 0, {0, 5}},
         }) {
        EXPECT_EQ(textPiece(text, c.offset, c.boundary, c.step), c.piece)
            << "offset " << c.offset << ", boundary " << c.boundary << ", step " << c.step;
    }
    for (auto boundary : {QAccessible::CharBoundary, QAccessible::WordBoundary,
                          QAccessible::LineBoundary}) {
        EXPECT_EQ(textPiece(QString(), 0, boundary, 0), (TextPiece{0, 0})) << "empty text";
    }
}

constexpr std::array kEntryAndButton = {
    rt::ControlSpec{.kind = rt::ControlKind::Entry, .field = 1, .x = 10, .y = 10, .w = 60,
                    .h = 12, .picture = "s16", .name = "Antwort"},
    rt::ControlSpec{.kind = rt::ControlKind::Button, .field = 2, .text = "Prüfen", .x = 10,
                    .y = 30, .w = 60, .h = 14},
};
constexpr rt::Layout kAnswer{.name = "TEST$ANSWER",
                             .kind = rt::WindowKind::Plain,
                             .title = "Antwort",
                             .w = 100,
                             .h = 60,
                             .controls = kEntryAndButton};

// After a command the program gives the answer entry the focus with its text selected,
// often twice (the command's handler, then the entry's Selected handler). The second time
// selects nothing new: told of it, a screen reader reads the old answer again, after the
// verdict the command announced in between.
TEST(EntryFocus, SelectsItsTextOnceWhenFocusedAgain) {
    testing::RecordingSink sink;
    QtWindowingSystem ws{QtWindowingSystem::Mode::Scripted};
    ws.attach(sink);
    rt::WindowView view;
    view.id = 1;
    view.layout = &kAnswer;
    view.controls = {{"1101"}, {"Prüfen"}};
    ws.openWindow(view);
    testing::showPosted(ws);
    auto* entry = qobject_cast<QLineEdit*>(ws.window(1)->control(0));
    ASSERT_NE(entry, nullptr);
    // The line edit tells a screen reader of a selection change where it emits this.
    QSignalSpy selections(entry, &QLineEdit::selectionChanged);
    const auto changes = [&selections] {
        const auto n = selections.size();
        selections.clear();
        return n;
    };
    ws.setFocus(1, 1, false);
    testing::showPosted(ws);
    changes();
    ws.setFocus(1, 0, true);
    testing::showPosted(ws);
    EXPECT_EQ(entry->selectedText(), QStringLiteral("1101"));
    EXPECT_EQ(changes(), 1) << "the text becoming selected";
    ws.setFocus(1, 0, true);
    testing::showPosted(ws);
    EXPECT_EQ(entry->selectedText(), QStringLiteral("1101"));
    EXPECT_EQ(changes(), 0) << "the same text selected again";
    // The caret moved by the learner: a new selection of the whole again.
    entry->setCursorPosition(2);
    changes();
    ws.setFocus(1, 0, true);
    testing::showPosted(ws);
    EXPECT_EQ(entry->selectedText(), QStringLiteral("1101"));
    EXPECT_EQ(changes(), 1) << "the whole selected after the caret moved";
}

}  // namespace
}  // namespace tornavik::qt
