// Where the Qt layer puts windows and controls: dialogue units from the real metrics of
// each window's font, the font substitutes, fixed MDI children, close boxes as the layout
// says, centred windows.
#include <gtest/gtest.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <array>
#include <cmath>

#include "platform/qt/dialog_units.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_windowing_system.h"
#include "platform/qt/tests/qt_test_support.h"

namespace tornavik::qt {
namespace {

using rt::ControlKind;
using rt::ControlSpec;

// What the layouts mean by a dialogue unit, worked out here independently of DialogUnits:
// whole-pixel base units by the desktop's rule, then units × base / 4 (or / 8), rounded.
struct Metrics {
    int baseX, baseY;
    explicit Metrics(const QFont& font) {
        const QFontMetrics m(font);
        const int extent = m.horizontalAdvance(
            QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        baseX = (extent / 26 + 1) / 2;
        baseY = m.height();
    }
    int x(int units) const { return static_cast<int>(std::lround(units * baseX / 4.0)); }
    int y(int units) const { return static_cast<int>(std::lround(units * baseY / 8.0)); }
};

using testing::viewOf;

constexpr std::array kMenu = {rt::MenuEntry{.field = -1, .text = "&Datei", .dropDown = true},
                              rt::MenuEntry{.field = -2, .text = "&Schließen", .parent = -1},
                              rt::MenuEntry{.field = -3, .text = "&Hinweise"}};

constexpr rt::Layout kFrame{.name = "TEST$FRAME",
                            .kind = rt::WindowKind::Frame,
                            .title = "Rahmen",
                            .w = 300,
                            .h = 250,
                            .border = rt::Border::Resizable,
                            .systemMenu = true,
                            .maximiseBox = true,
                            .maximised = true,
                            .menu = kMenu};

constexpr std::array kControls = {
    ControlSpec{
        .kind = ControlKind::Fixed, .field = 1, .text = "Zahl", .x = 10, .y = 20, .w = 50, .h = 8},
    ControlSpec{.kind = ControlKind::Entry,
                .field = 2,
                .x = 30,
                .y = 40,
                .w = 60,
                .h = 12,
                .picture = "s5"},
    ControlSpec{.kind = ControlKind::Line,
                .field = 3,
                .x = 112,
                .y = 111,
                .w = -98,
                .h = 0,
                .lineWidth = 2},
    ControlSpec{.kind = ControlKind::Text, .field = 4, .x = 5, .y = 60, .picture = "s10"},
};

template <int Points>
constexpr rt::Layout kPlain{.name = "TEST$PLAIN",
                            .kind = rt::WindowKind::Plain,
                            .title = "Fenster",
                            .w = 200,
                            .h = 120,
                            .font = {.family = "Arial", .points = Points},
                            .controls = kControls};

class QtLayer : public ::testing::Test {
  protected:
    QtLayer() { ws.attach(sink); }
    QtWindow& open(const rt::Layout& layout, rt::WindowId id, rt::WindowId parent = 0) {
        ws.openWindow(viewOf(layout, id, parent));
        testing::showPosted(ws);
        return *ws.window(id);
    }
    testing::RecordingSink sink;
    QtWindowingSystem ws{QtWindowingSystem::Mode::Scripted};
};

template <class L>
void expectDialogUnits(QtWindow& w, const L& layout) {
    const Metrics m(w.surface()->font());
    EXPECT_EQ(w.surface()->size(), QSize(m.x(layout.w), m.y(layout.h)));
    // Both edges of a control are converted, so that neighbours meet where the layout says.
    EXPECT_EQ(w.control(0)->geometry(),
              QRect(QPoint(m.x(10), m.y(20)), QPoint(m.x(60) - 1, m.y(28) - 1)));
    EXPECT_EQ(w.control(1)->geometry(),
              QRect(QPoint(m.x(30), m.y(40)), QPoint(m.x(90) - 1, m.y(52) - 1)));
    // A line with a negative width runs left from its point; its widget spans it.
    const QRect line = w.control(2)->geometry();
    EXPECT_LE(line.left(), m.x(14));
    EXPECT_GE(line.right(), m.x(112));
    EXPECT_LE(line.top(), m.y(111) - 1);
    EXPECT_GE(line.bottom(), m.y(111) + 1);
    // A text field left to the window system is as wide as its picture's characters.
    const QRect text = w.control(3)->geometry();
    EXPECT_EQ(text.width(), 10 * m.baseX + 2);
}

TEST_F(QtLayer, GeometryFollowsTheDialogueUnitsOfTheWindowFont) {
    QtWindow& small = open(kPlain<8>, 1);
    expectDialogUnits(small, kPlain<8>);
    QtWindow& large = open(kPlain<20>, 2);
    expectDialogUnits(large, kPlain<20>);
    // A larger font makes the same window larger, in whole pixels per unit of its font.
    EXPECT_GT(large.surface()->width(), small.surface()->width() * 2);
    EXPECT_GT(large.surface()->height(), small.surface()->height() * 2);
}

TEST(FontSubstitutes, LayoutFontsMapToInstalledOnesInPixelsAt96Dpi) {
    const QFont window = windowFont(rt::Layout{});  // the system default
    EXPECT_EQ(window.pixelSize(), 14);
    EXPECT_EQ(QFontInfo(window).family(), QStringLiteral("Liberation Sans"));

    struct Case {
        rt::Font font;
        int pixels;
        bool heavy;
    };
    const std::array cases = {
        Case{{"Arial", 9, 0}, 12, false},
        Case{{"Arial", 8, 700}, 11, true},
        Case{{"Arial", 10, 700}, 13, true},
        Case{{"Arial Black", 16, 0}, 21, true},
        Case{{"Arial Black", 14, 0}, 19, true},
        Case{{"Arial Black", 0, 0}, 14, true},  // the window's size
        Case{{"MS Sans Serif", 8, 400}, 11, false},
        Case{{"", 0, 700}, 14, true},  // the window's font, bold
    };
    for (const auto& c : cases) {
        const QFont f = substituteFont(c.font, window);
        SCOPED_TRACE(std::string(c.font.family) + " " + std::to_string(c.font.points));
        EXPECT_EQ(QFontInfo(f).family(), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(f.pixelSize(), c.pixels);
        EXPECT_EQ(QFontInfo(f).bold(), c.heavy);
    }
    // Arial Black stands out from plain bold.
    EXPECT_GT(substituteFont({"Arial Black", 8, 0}, window).weight(), QFont::Bold);
}

// The base units every window of the program is laid out in.
TEST(BaseUnits, TheProgramsWindowFontsHaveTheirDesktopsUnits) {
    struct Case {
        rt::Font font;
        BaseUnits units;
    };
    const std::array cases = {
        Case{{}, {8, 16}},                         // the system default
        Case{{"Arial", 8, 700}, {7, 12}},          // the calculator's help window
        Case{{"MS Sans Serif", 8, 400}, {6, 13}},  // the splash: its documented units
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.font.family));
        EXPECT_EQ(windowBaseUnits(rt::Layout{.font = c.font}), c.units);
    }
    // The rule itself, on the fonts as drawn: Liberation Sans at 14 pixels is 8 × 16.
    const Metrics system(windowFont(rt::Layout{}));
    EXPECT_EQ(measureBaseUnits(windowFont(rt::Layout{})), (BaseUnits{system.baseX, system.baseY}));
    EXPECT_EQ(system.baseX, 8);
    EXPECT_EQ(system.baseY, 16);
    // The splash's substitute alone would give a 12-pixel cell, not MS Sans Serif's 13.
    EXPECT_EQ(measureBaseUnits(windowFont(rt::Layout{.font = {"MS Sans Serif", 8, 400}})).y, 12);
}

TEST(DialogUnitsRounding, HalvesRoundAwayFromZero) {
    const DialogUnits six(BaseUnits{6, 13});
    EXPECT_EQ(six.x(1), 2);  // 1.5
    EXPECT_EQ(six.x(3), 5);  // 4.5
    EXPECT_EQ(six.x(-3), -5);
    EXPECT_EQ(six.y(4), 7);  // 6.5
    EXPECT_EQ(six.y(94), 153);
}

constexpr rt::Layout kChild{.name = "TEST$CHILD",
                            .kind = rt::WindowKind::MdiChild,
                            .title = "Kind",
                            .w = 150,
                            .h = 80,
                            .systemMenu = true,
                            .minimiseBox = true,
                            .controls = kControls};

TEST_F(QtLayer, MdiChildrenKeepTheirSizeAndCannotBeMaximised) {
    QtWindow& frame = open(kFrame, 1);
    QtWindow& child = open(kChild, 2, 1);
    QMdiSubWindow* sub = child.subWindow();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->mdiArea(), frame.mdiArea());
    EXPECT_FALSE(sub->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(sub->windowFlags() & Qt::WindowCloseButtonHint);
    for (QAction* a : sub->systemMenu()->actions()) {
        EXPECT_FALSE(a->text().contains(QStringLiteral("Max"))) << a->text().toStdString();
    }
    const QSize before = sub->size();
    EXPECT_EQ(sub->widget()->size(), QSize(300, 160));  // the system default's 8 × 16
    sub->showMaximized();
    testing::showPosted(ws);
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->size(), before);
    sub->resize(before * 2);  // nor resized
    EXPECT_EQ(sub->size(), before);
    // Minimising still works, and restoring gives the layout's size back.
    sub->showMinimized();
    testing::showPosted(ws);
    EXPECT_TRUE(sub->isMinimized());
    sub->showNormal();
    testing::showPosted(ws);
    EXPECT_EQ(sub->size(), before);
}

constexpr rt::Layout kNoSystemMenu{.name = "TEST$NOMENU",
                                   .kind = rt::WindowKind::Plain,
                                   .title = "Ohne",
                                   .w = 100,
                                   .h = 50,
                                   .border = rt::Border::Single,
                                   .controls = kControls};
constexpr rt::Layout kChildNoSystemMenu{.name = "TEST$CHILDNOMENU",
                                        .kind = rt::WindowKind::MdiChild,
                                        .title = "Kind ohne",
                                        .w = 100,
                                        .h = 50,
                                        .controls = kControls};

TEST_F(QtLayer, WindowsWithoutSystemMenuHaveNoCloseBox) {
    open(kFrame, 1);
    for (rt::WindowId id : {2, 3}) {
        QtWindow& w = open(id == 2 ? kNoSystemMenu : kChildNoSystemMenu, id, 1);
        SCOPED_TRACE(w.title().toStdString());
        const auto flags = w.outer()->windowFlags();
        EXPECT_TRUE(flags & Qt::CustomizeWindowHint);  // only what the flags say
        EXPECT_TRUE(flags & Qt::WindowTitleHint);
        EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
        EXPECT_FALSE(flags & Qt::WindowSystemMenuHint);
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    }
    // With a system menu the window has its close box; closing is the runtime's to do.
    QtWindow& child = open(kChild, 4, 1);
    EXPECT_TRUE(child.outer()->windowFlags() & Qt::WindowCloseButtonHint);
    sink.take();
    EXPECT_FALSE(child.outer()->close());
    testing::showPosted(ws);
    EXPECT_TRUE(child.outer()->isVisible());
    EXPECT_EQ(sink.codes(rt::Input::Kind::CloseBox).size(), 1u);
}

constexpr rt::Layout kSplashLike{.name = "TEST$SPLASH",
                                 .kind = rt::WindowKind::Plain,
                                 .w = 204,
                                 .h = 94,
                                 .border = rt::Border::None,
                                 .centred = true,
                                 .controls = kControls};

TEST_F(QtLayer, CentredWindowsSitOverTheWindowTheyBelongTo) {
    QtWindow& frame = open(kFrame, 1);
    QtWindow& splash = open(kSplashLike, 2, 1);
    EXPECT_TRUE(splash.outer()->windowFlags() & Qt::FramelessWindowHint);
    const QPoint frameCentre = frame.outer()->frameGeometry().center();
    EXPECT_LE((splash.outer()->frameGeometry().center() - frameCentre).manhattanLength(), 2);
    ws.closeWindow(2);
    ws.activateWindow(1);

    // A centred window that belongs to a child window sits over that child, even when
    // another window is active.
    QtWindow& child = open(kChild, 3, 1);
    child.subWindow()->move(220, 230);  // room around it: a centred window stays on the screen
    testing::showPosted(ws);
    open(kChild, 4, 1);
    QtWindow& help = open(kSplashLike, 5, 3);
    const QRect over(child.subWindow()->mapToGlobal(QPoint(0, 0)), child.subWindow()->size());
    EXPECT_LE((help.outer()->frameGeometry().center() - over.center()).manhattanLength(), 2);
}

TEST(MissingFonts, TheNoteNamesTheFontAndItsPackage) {
    EXPECT_EQ(missingFontNote({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}),
              "");
    const std::string note = missingFontNote({QStringLiteral("DejaVu Sans")});
    EXPECT_NE(note.find("Liberation Sans"), std::string::npos) << note;
    EXPECT_NE(note.find("fonts-liberation2"), std::string::npos) << note;
    // With no font at all, none stands in to be named.
    const std::string none = missingFontNote({});
    EXPECT_NE(none.find("Liberation Sans"), std::string::npos) << none;
    EXPECT_EQ(none.find("\"\""), std::string::npos) << none;
}

// Run by ctest with a font configuration that knows only DejaVu (qt_tests.without_liberation).
TEST(MissingFonts, SaidOnceOnStandardErrorAndTheNearestFontDraws) {
    if (QFontDatabase::families().contains(QStringLiteral("Liberation Sans")))
        GTEST_SKIP() << "Liberation Sans is installed here";
    ::testing::internal::CaptureStderr();
    QtWindowingSystem ws{QtWindowingSystem::Mode::Scripted};
    testing::RecordingSink sink;
    ws.attach(sink);
    for (rt::WindowId id : {1, 2}) {
        ws.openWindow(viewOf(kPlain<8>, id));
        testing::showPosted(ws);
    }
    windowFont(rt::Layout{});
    const std::string said = ::testing::internal::GetCapturedStderr();
    const std::string note = missingFontNote(QFontDatabase::families());
    ASSERT_FALSE(note.empty());
    std::size_t times = 0;
    for (auto at = said.find(note); at != std::string::npos; at = said.find(note, at + 1))
        ++times;
    EXPECT_EQ(times, 1u) << said;
    EXPECT_EQ(QFontInfo(windowFont(rt::Layout{})).family(), QStringLiteral("DejaVu Sans"));
    // The windows still open, laid out in the units of the font that stands in.
    const QtWindow* w = ws.window(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->units().base(), measureBaseUnits(w->surface()->font()));
}

}  // namespace
}  // namespace tornavik::qt
