// The pieces of an entry's text that a screen reader asks for, offset by offset: every
// query has an answer within the text, and the end of the text belongs to its last word.
#include <gtest/gtest.h>

#include "platform/qt/accessibility.h"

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

}  // namespace
}  // namespace tornavik::qt
