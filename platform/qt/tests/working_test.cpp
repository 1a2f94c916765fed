// What the screen adds to the worked solution: the trainers' tooltip rests where the mouse
// can reach it, and the working window holds its widest lines in the system font.
#include <gtest/gtest.h>

#include <QApplication>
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
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_windowing_system.h"
#include "platform/qt/tests/qt_test_support.h"
#include "runtime/cp1252.h"
#include "loesungsweg/layout.h"

namespace tornavik::qt {
namespace {

// Opens the trainers and the working window as real widgets through the windowing system and
// measures the result. The fixture's open() fills a view from a layout, posts it and waits until
// it is shown, so a test can examine the widgets at once. kFrame is the main window to which the
// trainers belong, so it is opened before them. Line widths are measured with font metrics at run
// time, because the system font differs between machines.
constexpr rt::Layout kFrame{.name = "TEST$FRAME",
                            .kind = rt::WindowKind::Frame,
                            .title = "Rahmen",
                            .w = 600,
                            .h = 400,
                            .border = rt::Border::Resizable,
                            .systemMenu = true,
                            .maximised = true};

// The sink is declared before the windowing system and so is destroyed after it, which keeps it
// alive as long as the system it is attached to.
class QtWorking : public ::testing::Test {
  protected:
    QtWorking() { ws.attach(sink); }
    QtWindow& open(const rt::Layout& layout, rt::WindowId id, rt::WindowId parent,
                   const std::vector<std::string>& texts = {}) {
        rt::WindowView view;
        view.id = id;
        view.layout = &layout;
        view.parent = parent;
        for (std::size_t i = 0; i < layout.controls.size(); ++i) {
            view.controls.push_back(
                {i < texts.size() ? texts[i] : std::string(layout.controls[i].text)});
        }
        ws.openWindow(view);
        // The reference returned below is fetched only after the posted work is done, when the
        // window exists.
        testing::showPosted(ws);
        return *ws.window(id);
    }
    testing::RecordingSink sink;
    QtWindowingSystem ws{QtWindowingSystem::Mode::Scripted};
};

TEST_F(QtWorking, TheTooltipRestsOnTheAnswerAndTheVerdictOfBothTrainers) {
    struct Trainer {
        const rt::Layout* layout;
        // Controls are recognised by their field number, not by their position in the layout. Any
        // control whose field isn't listed must have no tooltip.
        std::set<int> fields;  // the answer entry and the verdict
    };
    const std::array trainers = {
        Trainer{&encode::kCodeWindow, {encode::field::Antwort, encode::field::Ergebnis}},
        Trainer{&decode::kCodeWindow, {decode::field::Antwort, decode::field::Ergebnis}},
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
            // Another widget lying over the centre would receive the mouse instead, and the
            // tooltip would be set but never seen.
            EXPECT_EQ(w.surface()->childAt(centre), c) << t.layout->title << " field " << field;
            const QPoint local = c->mapFrom(w.surface(), centre);
            // Sends the event Qt itself delivers when the mouse rests, so the test needs no real
            // pointer and no waiting. The tooltip is hidden again afterwards, so its text can't
            // satisfy the check for the next control.
            QHelpEvent rest(QEvent::ToolTip, local, c->mapToGlobal(local));
            QApplication::sendEvent(c, &rest);
            EXPECT_EQ(QToolTip::text(), QStringLiteral("F1 zeigt den Lösungsweg"));
            QToolTip::hideText();
        }
    }
}

TEST_F(QtWorking, TheWindowHoldsItsWidestLines) {
    // The widest headings and lines the working writes: sixteen digits in base 2 and 16,
    // and the largest typed number in base 16.
    std::vector<std::string> texts;
    // The working is written in a single-byte encoding, and the labels are compared as UTF-8.
    const auto add = [&](const std::vector<std::string>& lines) {
        for (const auto& l : lines)
            texts.push_back(rt::toUtf8(l));
    };
    add(decode::placeValueWorking(65535, 2));
    add(decode::placeValueWorking(0xFFFFFFFFFFFFFFFFULL, 16));
    add(encode::divisionWorking(65535, 2));
    // Widest first, measured in pixels, as the longest string need not be the widest in a
    // proportional font.
    std::sort(texts.begin(), texts.end(), [](const std::string& a, const std::string& b) {
        return QFontMetrics(QFont()).horizontalAdvance(QString::fromStdString(a)) >
               QFontMetrics(QFont()).horizontalAdvance(QString::fromStdString(b));
    });
    // Keeps as many lines as the window has labels. The control after them gets no text from here
    // and so keeps the one from its layout.
    texts.resize(working::kLines);

    QtWindow& w = open(working::kLoesungsWindow, 1, 0, texts);
    int lastBottom = 0;
    for (int i = 0; i < static_cast<int>(working::kLines); ++i) {
        auto* label = qobject_cast<QLabel*>(w.control(i));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdString(), texts[static_cast<std::size_t>(i)]);
        // A label narrower than its text would cut the line off.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
            << label->text().toStdString();
        EXPECT_GE(label->height(), label->fontMetrics().height());
        lastBottom = std::max(lastBottom, label->geometry().bottom());
    }
    // The button follows the lines in the layout. It must start below the lowest label and lie
    // wholly within the surface, or a window too small for its contents would go unnoticed.
    QWidget* ok = w.control(static_cast<int>(working::kLines));
    EXPECT_GT(ok->geometry().top(), lastBottom);
    EXPECT_TRUE(w.surface()->rect().contains(ok->geometry()));
}

// Centred over a trainer pushed half out of the frame to the left, the working stays on
// the screen.
TEST_F(QtWorking, TheWindowStaysOnTheScreen) {
    open(kFrame, 1, 0);
    QtWindow& trainer = open(encode::kCodeWindow, 2, 1);
    // Half the width to the left puts the trainer's left half at negative x, so a window centred
    // over it could begin off the screen.
    trainer.outer()->move(-trainer.outer()->width() / 2, 0);
    testing::showPosted(ws);
    QtWindow& w = open(working::kLoesungsWindow, 3, 2);
    // The available area leaves out space the desktop reserves, and the frame geometry includes
    // the window's title bar and border, so those have to fit as well.
    const QRect room = w.outer()->screen()->availableGeometry();
    EXPECT_TRUE(room.contains(w.outer()->frameGeometry()))
        << w.outer()->frameGeometry().x() << "," << w.outer()->frameGeometry().y();
}

}  // namespace
}  // namespace tornavik::qt
