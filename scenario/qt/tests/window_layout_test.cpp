// Every window of the program as its layout was designed, at the desktop scale the test
// runs under (ctest runs it with QT_SCALE_FACTOR 1, 1.5 and 2, and on a 144-DPI screen):
//   - the client area is the layout's size in its font's base units, in logical pixels,
//     whatever the scale, and drawn at the scale's own pixel ratio, unrounded;
//   - each control that shows a text has room for it in its own rectangle: the text's
//     advance in its font, plus the indicator of a radio or check box and the frame of an
//     entry or button, as the style lays them out;
//   - no text-bearing control overlaps a sibling that neither contains it nor lies in it;
//   - every control lies inside its window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <algorithm>
#include <array>
#include <sstream>
#include <string>
#include <string_view>

#include "calculator/engine.h"
#include "encode/exercise.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_windowing_system.h"
#include "runtime/cp1252.h"
#include "loesungsweg/layout.h"
#include "runtime/events.h"
#include "runtime/picture.h"
#include "scenario/qt/qt_screen.h"

namespace tornavik::qt {
namespace {

using rt::ControlKind;

// A QLineEdit keeps this margin between its frame and its text on either side.
constexpr int kLineEditTextMargin = 2;

std::string describe(const QtWindow& w, int index) {
    const auto& spec = w.layout().controls[static_cast<std::size_t>(index)];
    std::ostringstream s;
    s << w.layout().name << " control " << index << " (field " << spec.field << ")";
    return s.str();
}

QString withoutMnemonic(QString text) {
    // "&&" is a literal ampersand; a single one marks the access key.
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

// The text a control shows and the rectangle its style draws that text in; an empty
// rectangle for controls that show no text.
struct TextRoom {
    QString text;
    QRect room;
};

TextRoom textRoomOf(QWidget* widget) {
    QStyle* style = widget->style();
    if (auto* label = qobject_cast<QLabel*>(widget)) return {label->text(), label->contentsRect()};
    if (auto* entry = qobject_cast<QLineEdit*>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(entry);
        option.rect = entry->rect();
        option.lineWidth = entry->hasFrame()
                               ? style->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, entry)
                               : 0;
        option.midLineWidth = 0;
        option.state |= QStyle::State_Sunken;
        QRect r = style->subElementRect(QStyle::SE_LineEditContents, &option, entry);
        r = r.marginsRemoved(entry->textMargins());
        r.adjust(kLineEditTextMargin, 0, -kLineEditTextMargin, 0);
        return {entry->text(), r};
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        QStyle::SubElement element = QStyle::SE_PushButtonContents;
        if (qobject_cast<QRadioButton*>(button) != nullptr) {
            element = QStyle::SE_RadioButtonContents;
        } else if (qobject_cast<QCheckBox*>(button) != nullptr) {
            element = QStyle::SE_CheckBoxContents;
        } else if (auto* push = qobject_cast<QPushButton*>(button); push && push->autoDefault()) {
            option.features |= QStyleOptionButton::AutoDefaultButton;
        }
        return {withoutMnemonic(button->text()), style->subElementRect(element, &option, button)};
    }
    if (auto* box = qobject_cast<QGroupBox*>(widget); box && !box->title().isEmpty()) {
        QStyleOptionGroupBox option;
        option.initFrom(box);
        option.text = box->title();
        option.lineWidth = 1;
        option.textAlignment = box->alignment();
        option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect label =
            style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
        // The style makes the label as wide as its text; it must stay on the box.
        return {withoutMnemonic(box->title()), label.intersected(box->rect())};
    }
    return {};
}

bool bearsText(const QtWindow& w, int index) {
    switch (w.layout().controls[static_cast<std::size_t>(index)].kind) {
        case ControlKind::Fixed:
        case ControlKind::Text:
        case ControlKind::Entry:
        case ControlKind::Radio:
        case ControlKind::Check:
            return true;
        case ControlKind::Button:
        case ControlKind::Option:
        case ControlKind::Group:
            return !textRoomOf(w.control(index)).text.isEmpty();
        default:
            return false;
    }
}

void expectRoomForText(const QtWindow& w, int index, const QString& text, const QRect& room) {
    const QFontMetricsF metrics(w.control(index)->font());
    EXPECT_LE(metrics.horizontalAdvance(text), room.width())
        << describe(w, index) << ": \"" << text.toStdString() << "\" in " << room.width() << " px";
    EXPECT_LE(metrics.height(), room.height())
        << describe(w, index) << ": a line is " << metrics.height() << " px high";
}

void expectTextsFit(const QtWindow& w) {
    for (int i = 0; i < w.controlCount(); ++i) {
        QWidget* widget = w.control(i);
        if (!widget->isVisibleTo(w.surface()) || !bearsText(w, i)) continue;
        const auto [text, room] = textRoomOf(widget);
        expectRoomForText(w, i, text, room);
        // An entry the learner types into has room for as many digits as its picture holds.
        const auto& spec = w.layout().controls[static_cast<std::size_t>(i)];
        if (spec.kind == ControlKind::Entry && !spec.readOnly) {
            if (const auto picture = rt::Picture::parse(spec.picture)) {
                expectRoomForText(w, i, QString(picture->width, QLatin1Char('0')), room);
            }
        }
    }
}

void expectNoOverlaps(const QtWindow& w) {
    for (int i = 0; i < w.controlCount(); ++i) {
        if (!w.control(i)->isVisibleTo(w.surface()) || !bearsText(w, i)) continue;
        const QRect mine = w.control(i)->geometry();
        for (int j = 0; j < w.controlCount(); ++j) {
            if (j == i || !w.control(j)->isVisibleTo(w.surface())) continue;
            const QRect other = w.control(j)->geometry();
            if (!mine.intersects(other) || mine.contains(other) || other.contains(mine)) continue;
            ADD_FAILURE() << describe(w, i) << " at " << mine.x() << "," << mine.y() << " "
                          << mine.width() << "x" << mine.height() << " overlaps " << describe(w, j)
                          << " at " << other.x() << "," << other.y() << " " << other.width() << "x"
                          << other.height();
        }
    }
}

void expectInsideTheWindow(const QtWindow& w) {
    const QRect client = w.surface()->rect();
    for (int i = 0; i < w.controlCount(); ++i) {
        EXPECT_TRUE(client.contains(w.control(i)->geometry()))
            << describe(w, i) << " reaches past its window";
    }
}

// The longest texts a field can come to show, beside what it shows now: each must fit in
// the room the style gives the field's text. The field shows its own text again after.
struct Longest {
    int field;
    std::vector<std::string> texts;  // UTF-8
};

void expectLongestTextsFit(QtWindow& w, const std::vector<Longest>& fields) {
    for (const Longest& f : fields) {
        int index = -1;
        for (int i = 0; i < w.controlCount(); ++i) {
            if (w.layout().controls[static_cast<std::size_t>(i)].field == f.field) index = i;
        }
        ASSERT_GE(index, 0) << w.layout().name << " has no field " << f.field;
        QWidget* widget = w.control(index);
        const QString before = textRoomOf(widget).text;
        rt::ControlView view;
        view.visible = widget->isVisibleTo(w.surface());
        for (const std::string& text : f.texts) {
            view.text = text;
            w.update(index, view);
            const auto [shown, room] = textRoomOf(widget);
            ASSERT_EQ(shown.toStdString(), text);
            expectRoomForText(w, index, shown, room);
        }
        view.text = before.toStdString();
        w.update(index, view);
    }
}

std::string utf8(std::string_view cp1252) {
    return rt::toUtf8(cp1252);
}

// The largest task, 65 535, written in every base from 2 to 16: the longest a learner
// types into an entry that takes digits of the base.
std::vector<std::string> largestTaskInEveryBase(bool spaced) {
    std::vector<std::string> all;
    for (unsigned base = 2; base <= 16; ++base) {
        std::string digits;
        for (unsigned n = 65535; n > 0; n /= base) {
            const unsigned d = n % base;
            if (spaced && !digits.empty()) digits.insert(digits.begin(), ' ');
            digits.insert(digits.begin(), static_cast<char>(d < 10 ? '0' + d : 'A' + d - 10));
        }
        all.push_back(digits);
    }
    return all;
}

// The desktop scale the test runs under: a scale factor, or a screen DPI above 96.
double scaleFactor() {
    const QByteArray factor = qgetenv("QT_SCALE_FACTOR");
    const QByteArray dpi = qgetenv("QT_FONT_DPI");
    return (factor.isEmpty() ? 1.0 : factor.toDouble()) *
           (dpi.isEmpty() ? 1.0 : dpi.toDouble() / 96);
}

void expectDesignedSize(const QtWindow& w, QSize logical) {
    SCOPED_TRACE(std::string(w.layout().name));
    const DialogUnits& units = w.units();
    EXPECT_EQ(w.surface()->size(), QSize(units.x(w.layout().w), units.y(w.layout().h)));
    EXPECT_EQ(w.surface()->size(), logical);
    // Sharper, not larger: the window is drawn at the scale's own pixel ratio.
    EXPECT_DOUBLE_EQ(w.surface()->devicePixelRatioF(), scaleFactor());
    const QPixmap picture = w.surface()->grab();
    EXPECT_EQ(picture.deviceIndependentSize().toSize(), logical);
    EXPECT_NEAR(picture.width(), logical.width() * scaleFactor(), 1.0);
    expectTextsFit(w);
    expectNoOverlaps(w);
    expectInsideTheWindow(w);
}

class EveryWindow : public ::testing::Test {
  protected:
    EveryWindow() {
        driver.start(1);
        settle();
    }
    void settle() { ASSERT_TRUE(driver.settle()); }
    QtWindow& active() {
        QtWindow* w = driver.windowing().window(driver.windowing().activeWindow());
        if (w == nullptr) throw std::runtime_error("no active window");
        return *w;
    }
    QtWindow& open(const char* menu) {
        EXPECT_EQ(driver.menu(menu), "");
        settle();
        return active();
    }
    int indexOf(const QtWindow& w, int field) {
        for (int i = 0; i < w.controlCount(); ++i) {
            if (w.layout().controls[static_cast<std::size_t>(i)].field == field) return i;
        }
        return -1;
    }

    std::ostringstream out;
    QtDriver driver{out};
};

TEST_F(EveryWindow, TheSplash) {
    // Shown over the frame, which keeps the activation.
    QtWindow* shown = driver.windowing().window(2);
    ASSERT_NE(shown, nullptr);
    QtWindow& splash = *shown;
    ASSERT_EQ(splash.layout().name, "SPLASHPROC$WINDOW");
    // MS Sans Serif 8's 6 × 13: 204 × 95 units.
    expectDesignedSize(splash, QSize(306, 154));
}

TEST_F(EveryWindow, TheEncodingTrainerInBothModes) {
    QtWindow& w = open("&Codieren");
    expectDesignedSize(w, QSize(596, 338));
    // The task stands right-aligned in the five positions of its picture.
    const QString task = static_cast<QLineEdit*>(w.control(indexOf(w, 10)))->text();
    EXPECT_EQ(task.size(), 5) << task.toStdString();
    EXPECT_TRUE(task.startsWith(QStringLiteral("    ")) && task.back().isDigit())
        << '"' << task.toStdString() << '"';
    namespace text = encode::text;
    const std::vector<Longest> longest = {
        {11, {utf8(text::EmptyNumber), utf8(text::BadNumber), utf8(text::OutOfRange)}},
        {14, {utf8(text::NoTask), utf8(text::BlankAnswer), utf8(text::Right), utf8(text::Wrong)}},
        {18, {"999", "###"}},
        {21, {"999", "###"}},
        {23, {"999", "###"}},
        {25, {"999", "###"}},
        {13, largestTaskInEveryBase(false)},
    };
    expectLongestTextsFit(w, longest);
    EXPECT_EQ(driver.click(6), "");  // typed mode: the number entry instead of the task
    settle();
    expectDesignedSize(w, QSize(596, 338));
    expectLongestTextsFit(w, {{12, {"65535", "88888"}}});
}

TEST_F(EveryWindow, TheDecodingTrainerInBothModes) {
    QtWindow& w = open("&Decodieren");
    expectDesignedSize(w, QSize(602, 338));
    const std::vector<Longest> longest = {
        {8, {"Ungültige Eingabe !", "ungültiges Zeichen !"}},
        {15, {"Richtig", "Falsch"}},
        {17, {"999", "###"}},
        {20, {"999", "###"}},
        {22, {"999", "###"}},
        {24, {"999", "###"}},
        // The task's digits stand apart.
        {12, largestTaskInEveryBase(true)},
        {9, {"65535", "88888"}},
    };
    expectLongestTextsFit(w, longest);
    EXPECT_EQ(driver.click(6), "");
    settle();
    expectDesignedSize(w, QSize(602, 338));
    expectLongestTextsFit(w, {{13, largestTaskInEveryBase(false)}});
}

// Where the window's design is silent, the desktop's conventions. The button that Enter
// presses in its window is the default button, and the style draws it otherwise than a
// plain one (the same button, drawn again as not the default, looks different). The
// calculator's display, which the learner cannot type into, shows its digits black on
// white.
TEST_F(EveryWindow, TheDesktopsConventions) {
    struct Case {
        const char* menu;
        int enterButton;
        int plainButton;
    };
    for (const Case& c : {Case{"&Codieren", 16, 27}, Case{"&Decodieren", 26, 27},
                          Case{"&Taschenrechner", 62, 16}}) {
        SCOPED_TRACE(c.menu);
        QtWindow& w = open(c.menu);
        auto* enter = qobject_cast<QPushButton*>(w.control(indexOf(w, c.enterButton)));
        auto* plain = qobject_cast<QPushButton*>(w.control(indexOf(w, c.plainButton)));
        ASSERT_TRUE(enter != nullptr && plain != nullptr);
        EXPECT_TRUE(enter->isDefault());
        EXPECT_FALSE(plain->isDefault());
        const QImage asDefault = enter->grab().toImage();
        enter->setDefault(false);
        const QImage asPlain = enter->grab().toImage();
        enter->setDefault(true);
        EXPECT_NE(asDefault, asPlain) << "the default button is drawn as any other";
        if (c.enterButton != 62) continue;
        const QImage display = w.control(indexOf(w, 6))->grab().toImage();
        ASSERT_GT(display.width(), 8);
        int darkest = 255;
        for (int y = 0; y < display.height(); ++y) {
            for (int x = 0; x < display.width(); ++x) {
                const QColor p = display.pixelColor(x, y);
                darkest = std::min(darkest, std::max({p.red(), p.green(), p.blue()}));
            }
        }
        EXPECT_LE(darkest, 0x40) << "the display's digits are not black";
        // Beside the centred digits, inside the frame: the background.
        EXPECT_EQ(display.pixelColor(display.width() / 8, display.height() / 2), QColor(Qt::white))
            << display.pixelColor(display.width() / 8, display.height() / 2).name().toStdString();
    }
}

TEST_F(EveryWindow, TheCalculatorAndItsHelp) {
    QtWindow& calculator = open("&Taschenrechner");
    expectDesignedSize(calculator, QSize(354, 434));
    const calculator::Engine engine;
    std::vector<std::string> messages;
    for (const auto& m : engine.Fehlertext)
        messages.push_back(utf8(m.trimmed()));
    const std::vector<Longest> longest = {
        {4, messages},
        {6, {"8888888888888888", "ERROR"}},
        {11, {"8888888888888888", "ERROR"}},
        {9, {"16"}},
        {7, {"1"}},
        {19, {"32768"}},
    };
    expectLongestTextsFit(calculator, longest);
    EXPECT_EQ(driver.click(20), "");  // "F1"
    settle();
    QtWindow& help = active();
    ASSERT_EQ(help.layout().name, "OEFFNEHILFEWINDOW$HILFEWINDOW");
    // Arial 8 bold's 7 × 12: 396 × 146 units.
    expectDesignedSize(help, QSize(693, 219));
}

// F1 in either trainer shows the working of its task.
TEST_F(EveryWindow, TheWorkedSolutionOfBothTrainers) {
    for (const char* trainer : {"&Codieren", "&Decodieren"}) {
        SCOPED_TRACE(trainer);
        open(trainer);
        EXPECT_EQ(driver.key(rt::key::F1, ""), "");
        settle();
        QtWindow& working = active();
        ASSERT_EQ(working.layout().name, "OEFFNELOESUNGSWEG$LOESUNGSWINDOW");
        // As high as its working needs, and no higher than the eighteen sentences it once
        // always took.
        const int height = working.units().y(working.layout().h);
        EXPECT_LT(height, 428);
        expectDesignedSize(working, QSize(600, height));
        EXPECT_EQ(driver.click(working::loesungswindow::kOk), "");
        settle();
    }
}

TEST_F(EveryWindow, TheHints) {
    QtWindow& w = open("&Hinweise");
    expectDesignedSize(w, QSize(726, 192));
}

TEST_F(EveryWindow, TheLessonCode) {
    QtWindow& w = open("&Unterrichtscode ...");
    ASSERT_EQ(w.layout().name, "UNTERRICHTSCODE$CODEWINDOW");
    expectDesignedSize(w, QSize(480, 188));
    expectLongestTextsFit(w, {{4, {"999999"}},
                              {5,
                               {"Kein Code: Jeder PC bekommt andere Aufgaben.",
                                "Der Code besteht nur aus Ziffern, höchstens sechs.",
                                "Es gilt der Code 999999."}}});
}

}  // namespace
}  // namespace tornavik::qt
