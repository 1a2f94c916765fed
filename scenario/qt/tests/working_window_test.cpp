// What the screen adds to the worked solution: the trainers' tooltip rests where the mouse
// can reach it, and the working window holds its widest lines in the system font.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QLabel>
#include <QScreen>
#include <QToolTip>
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <vector>

#include "decode/codewindow.h"
#include "decode/working.h"
#include "encode/codewindow.h"
#include "encode/working.h"
#include "loesungsweg/layout.h"
#include "numberbase/zahlenbasis.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_windowing_system.h"
#include "platform/qt/tests/qt_test_support.h"
#include "runtime/cp1252.h"

namespace tornavik::qt {
namespace {

constexpr rt::Layout kFrame{.name = "TEST$FRAME",
                            .kind = rt::WindowKind::Frame,
                            .title = "Rahmen",
                            .w = 600,
                            .h = 400,
                            .border = rt::Border::Resizable,
                            .systemMenu = true,
                            .maximised = true};

class QtWorking : public ::testing::Test {
  protected:
    QtWorking() { ws.attach(sink); }
    QtWindow& open(const rt::Layout& layout, rt::WindowId id, rt::WindowId parent,
                   const std::vector<std::string>& texts = {}) {
        ws.openWindow(testing::viewOf(layout, id, parent, texts));
        testing::showPosted(ws);
        return *ws.window(id);
    }
    testing::RecordingSink sink;
    QtWindowingSystem ws{QtWindowingSystem::Mode::Scripted};

    class NoWindow : public rt::RoutineContext {
      public:
        void redisplay(int) override {}
        void focus(int) override {}
        int random(int low, int) override { return low; }
    } noWindow;
};

TEST_F(QtWorking, TheTooltipRestsOnTheAnswerAndTheVerdictOfBothTrainers) {
    struct Trainer {
        const rt::Layout* layout;
        std::set<int> fields;  // the answer entry and the verdict
    };
    const std::array trainers = {
        Trainer{&encode::kCodierenWindow, {encode::field::Antwort, encode::field::Ergebnis}},
        Trainer{&decode::kCodierenToDezWindow, {decode::field::Antwort, decode::field::Ergebnis}},
    };
    open(kFrame, 1, 0);
    rt::WindowId id = 2;
    for (const auto& t : trainers) {
        QtWindow& w = open(*t.layout, id, 1);
        ++id;
        for (int i = 0; i < static_cast<int>(t.layout->controls.size()); ++i) {
            const int field = t.layout->controls[static_cast<std::size_t>(i)].field;
            QWidget* c = w.control(i);
            if (c == nullptr) continue;
            if (!t.fields.contains(field)) {
                EXPECT_TRUE(c->toolTip().isEmpty()) << t.layout->title << " field " << field;
                continue;
            }
            EXPECT_EQ(c->toolTip(), QStringLiteral("F1 zeigt den Lösungsweg"))
                << t.layout->title << " field " << field;
            // The mouse finds the control itself there, not the panel around the verdict,
            // and resting on it shows the tooltip.
            const QPoint centre = c->geometry().center();
            EXPECT_EQ(w.surface()->childAt(centre), c) << t.layout->title << " field " << field;
            const QPoint local = c->mapFrom(w.surface(), centre);
            QHelpEvent rest(QEvent::ToolTip, local, c->mapToGlobal(local));
            QApplication::sendEvent(c, &rest);
            EXPECT_EQ(QToolTip::text(), QStringLiteral("F1 zeigt den Lösungsweg"));
            QToolTip::hideText();
        }
    }
}

// The widest and the longest workings there are: the largest tasks and those of the most
// letter digits in every base, the examples, and a typed task no answer can match. Each
// opens in a window of its own shape, whose lines hold their texts, sentences in the
// window's font and table rows in the fixed-pitch one, and whose "Ok" lies below them.
TEST_F(QtWorking, TheWindowHoldsEveryWorkingItShows) {
    std::vector<working::Working> workings;
    for (int base = 2; base <= 16; ++base) {
        for (const std::int32_t n : {65535, 65534, 61166, 43981, 32768, 4095}) {
            workings.push_back(encode::divisionWorking(n, base));
            workings.push_back(decode::placeValueWorking(static_cast<std::uint64_t>(n), base));
        }
        workings.push_back(decode::placeValueWorking(decode::kLargestAnswer, base));
        encode::Exercise e;
        decode::Exercise d;
        Zahlenbasis = base;
        workings.push_back(encode::showWorking(e));
        workings.push_back(decode::showWorking(d));
    }
    decode::Exercise typed;
    Zahlenbasis = 16;
    typed.Eingabezahl = "FFFFFFFFFFFFFFFF";
    decode::ZAHLPRUEFEN(typed, noWindow);
    workings.push_back(decode::showWorking(typed));
    Zahlenbasis = 2;

    rt::WindowId id = 1;
    for (const working::Working& lines : workings) {
        ASSERT_LE(lines.size(), working::kMaxLines);
        const rt::Layout& layout = working::layoutFor(lines);
        std::vector<std::string> texts;
        for (const auto& l : lines)
            texts.push_back(rt::toUtf8(l.text));
        QtWindow& w = open(layout, id++, 0, texts);
        int lastBottom = 0;
        for (int i = 0; i < static_cast<int>(working::kMaxLines); ++i) {
            // Line i + 1 stands at the index of its field, "Ok" among them.
            auto* label = qobject_cast<QLabel*>(w.control(working::loesungswindow::lineField(i + 1) - 1));
            ASSERT_NE(label, nullptr);
            const auto k = static_cast<std::size_t>(i);
            EXPECT_EQ(label->isVisibleTo(w.surface()), k < lines.size());
            if (k >= lines.size()) continue;
            EXPECT_EQ(label->text().toStdString(), texts[k]);
            EXPECT_EQ(label->font().fixedPitch() || QFontInfo(label->font()).fixedPitch(),
                      lines[k].table)
                << texts[k];
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << texts[k];
            EXPECT_GE(label->height(), label->fontMetrics().height()) << texts[k];
            lastBottom = std::max(lastBottom, label->geometry().bottom());
        }
        QWidget* ok = w.control(working::loesungswindow::kOk - 1);
        EXPECT_GT(ok->geometry().top(), lastBottom);
        EXPECT_TRUE(w.surface()->rect().contains(ok->geometry()));
        // No higher than the eighteen sentences the window always had room for.
        EXPECT_LE(layout.h, 214);
        ws.closeWindow(w.id());
        testing::showPosted(ws);
    }
}

// Centred over a trainer pushed half out of the frame to the left, the working stays on
// the screen.
TEST_F(QtWorking, TheWindowStaysOnTheScreen) {
    open(kFrame, 1, 0);
    QtWindow& trainer = open(encode::kCodierenWindow, 2, 1);
    trainer.outer()->move(-trainer.outer()->width() / 2, 0);
    testing::showPosted(ws);
    QtWindow& w = open(working::layoutFor(encode::divisionWorking(65535, 2)), 3, 2);
    const QRect room = w.outer()->screen()->availableGeometry();
    EXPECT_TRUE(room.contains(w.outer()->frameGeometry()))
        << w.outer()->frameGeometry().x() << "," << w.outer()->frameGeometry().y();
}

}  // namespace
}  // namespace tornavik::qt
