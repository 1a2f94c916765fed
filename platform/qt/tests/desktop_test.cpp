// The classic desktop's rules that only the Qt layer keeps: what the window manager is
// asked to draw and allow, where windows go that the layout does not place, and the MDI
// keys that step through and close the tool windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <array>
#include <vector>

#include "platform/qt/frame_hints.h"
#include "platform/qt/qt_window.h"
#include "platform/qt/qt_windowing_system.h"
#include "platform/qt/tests/qt_test_support.h"

namespace tornavik::qt {
namespace {

using rt::ControlKind;
using rt::ControlSpec;

// --- the window manager's hints

TEST(FrameHints, TheMotifHintsAskForNoBoxTheLayoutLeavesOut) {
    // Values as the Motif hints define them: flags, functions, decorations.
    constexpr std::uint32_t both = 3, move = 4, resize = 2, minimise = 8, maximise = 16, close = 32;
    constexpr std::uint32_t border = 2, handle = 4, title = 8, menu = 16, minBox = 32, maxBox = 64;
    struct Case {
        FrameHints hints;
        std::uint32_t functions, decorations;
    };
    const std::array cases = {
        // A caption and a border, nothing to press: the hints and help windows.
        Case{{}, move, border | title},
        Case{{.systemMenu = true}, move | close, border | title | menu},
        Case{{.systemMenu = true, .minimiseBox = true},
             move | close | minimise,
             border | title | menu | minBox},
        Case{{.systemMenu = true, .minimiseBox = true, .maximiseBox = true, .resizable = true},
             move | close | minimise | maximise | resize,
             border | title | menu | minBox | maxBox | handle},
    };
    for (const auto& c : cases) {
        const auto values = motifHints(c.hints);
        EXPECT_EQ(values[0], both);  // decorations as well as functions
        EXPECT_EQ(values[1], c.functions);
        EXPECT_EQ(values[2], c.decorations);
    }
}

constexpr std::array kControls = {
    ControlSpec{.kind = ControlKind::Entry,
                .field = 1,
                .x = 10,
                .y = 10,
                .w = 40,
                .h = 12,
                .picture = "s5",
                .bound = true},
};

constexpr std::array kMenu = {rt::MenuEntry{.field = -1, .text = "&Hinweise"}};

constexpr rt::Layout kFrame{.name = "TEST$FRAME",
                            .kind = rt::WindowKind::Frame,
                            .title = "Rahmen",
                            .w = 400,
                            .h = 300,
                            .border = rt::Border::Resizable,
                            .systemMenu = true,
                            .minimiseBox = true,
                            .maximiseBox = true,
                            .menu = kMenu};

constexpr rt::Layout kCaptionOnly{.name = "TEST$HINTS",
                                  .kind = rt::WindowKind::Plain,
                                  .title = "Hinweise",
                                  .w = 120,
                                  .h = 40,
                                  .border = rt::Border::Single,
                                  .controls = kControls};

constexpr rt::Layout kChild{.name = "TEST$CHILD",
                            .kind = rt::WindowKind::MdiChild,
                            .title = "Kind",
                            .w = 90,
                            .h = 50,
                            .systemMenu = true,
                            .controls = kControls};

constexpr rt::Layout kCentred{.name = "TEST$CENTRED",
                              .kind = rt::WindowKind::Plain,
                              .title = "Mitte",
                              .w = 100,
                              .h = 40,
                              .centred = true,
                              .controls = kControls};

using testing::viewOf;

class Desktop : public ::testing::Test {
  protected:
    Desktop() { ws.attach(sink); }
    QtWindow& open(const rt::Layout& layout, rt::WindowId id, rt::WindowId parent = 0) {
        ws.openWindow(viewOf(layout, id, parent));
        testing::showPosted(ws);
        return *ws.window(id);
    }
    // Lets single-shot timers and posted work run.
    void settle() {
        for (int i = 0; i < 5; ++i) {
            QTest::qWait(5);
            testing::showPosted(ws);
        }
    }
    testing::RecordingSink sink;
    QtWindowingSystem ws{QtWindowingSystem::Mode::Scripted};
};

TEST_F(Desktop, AWindowWithoutBoxesCannotBeMinimisedOrMaximisedByOtherRoads) {
    open(kFrame, 1);
    QtWindow& hints = open(kCaptionOnly, 2, 1);
    QWidget* w = hints.outer();
    ASSERT_TRUE(w->isActiveWindow());
    w->showMinimized();  // as a window manager's key would
    settle();
    EXPECT_FALSE(w->isMinimized());
    EXPECT_TRUE(w->isVisible());
    w->showMaximized();
    settle();
    EXPECT_FALSE(w->isMaximized());
    w->setWindowState(Qt::WindowFullScreen);
    settle();
    EXPECT_FALSE(w->isFullScreen());

    // An MDI child without a minimise box stays up as well.
    QtWindow& child = open(kChild, 3, 1);
    child.subWindow()->showMinimized();
    settle();
    EXPECT_FALSE(child.subWindow()->isMinimized());
}

// --- the cascade (its rule: runtime/tests/placement_test.cpp)

TEST_F(Desktop, WindowsTheLayoutDoesNotPlaceCascade) {
    QtWindow& frame = open(kFrame, 1);
    std::vector<QPoint> plain;
    for (rt::WindowId id : {2, 3, 4})
        plain.push_back(open(kCaptionOnly, id, 1).outer()->pos());
    // The first in the top left of the frame's client area, below its menu bar.
    EXPECT_EQ(plain[0], frame.mdiArea()->mapToGlobal(QPoint(0, 0)));
    EXPECT_GT(plain[0].y(), frame.outer()->geometry().top());
    const int step = plain[1].x() - plain[0].x();
    EXPECT_GT(step, 10);  // a caption's height
    EXPECT_EQ(plain[1], plain[0] + QPoint(step, step));
    EXPECT_EQ(plain[2], plain[1] + QPoint(step, step));

    // MDI children the same way inside the frame's area; a centred window is not part of it.
    std::vector<QPoint> children;
    for (rt::WindowId id : {5, 6})
        children.push_back(open(kChild, id, 1).subWindow()->pos());
    open(kCentred, 7, 1);
    children.push_back(open(kChild, 8, 1).subWindow()->pos());
    EXPECT_EQ(children[0], QPoint(0, 0));
    const int caption = ws.window(5)->subWindow()->height() - ws.window(5)->surface()->height() -
                        (ws.window(5)->subWindow()->width() - ws.window(5)->surface()->width()) / 2;
    EXPECT_GT(caption, 10);
    EXPECT_EQ(children[1], QPoint(caption, caption));
    EXPECT_EQ(children[2], QPoint(2 * caption, 2 * caption));
    EXPECT_EQ(open(kCaptionOnly, 9, 1).outer()->pos(), plain[2] + QPoint(step, step));

    // Back to the top left where the next child would reach beyond the area.
    frame.outer()->showNormal();
    frame.outer()->resize(ws.window(5)->subWindow()->width() + caption,
                          ws.window(5)->subWindow()->height() + 8 * caption);
    settle();
    ASSERT_LT(frame.mdiArea()->viewport()->width(),
              ws.window(5)->subWindow()->width() + 3 * caption);
    EXPECT_EQ(open(kChild, 10, 1).subWindow()->pos(), QPoint(0, 0));
}

// --- the MDI keys

// The frame and its children bind the MDI keys, as the runtime's key bindings say; what
// the keys do is the runtime's rule, which answers with activateWindow and lowerWindow.
class MdiKeys : public Desktop {
  protected:
    void SetUp() override {
        frame = &openBinding(kFrame, 1);
        for (rt::WindowId id : {2, 3, 4})
            openBinding(kChild, id, 1);
        sink.take();
    }
    QtWindow& openBinding(const rt::Layout& layout, rt::WindowId id, rt::WindowId parent = 0) {
        rt::WindowView view = viewOf(layout, id, parent);
        view.keys = {rt::key::NextChild, rt::key::PreviousChild, rt::key::CloseChild};
        ws.openWindow(view);
        testing::showPosted(ws);
        return *ws.window(id);
    }
    rt::WindowId active() const {
        QMdiSubWindow* sub = frame->mdiArea()->activeSubWindow();
        for (QtWindow* w : ws.windows()) {
            if (w->outer() == sub) return w->id();
        }
        return 0;
    }
    // The children front to back.
    std::vector<rt::WindowId> stacking() const {
        std::vector<rt::WindowId> ids;
        const auto order = frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            for (QtWindow* w : ws.windows()) {
                if (w->outer() == *it) ids.push_back(w->id());
            }
        }
        return ids;
    }
    void press(int key, Qt::KeyboardModifiers modifiers) {
        QWidget* target = QApplication::focusWidget();
        if (target == nullptr) target = frame->outer();
        QTest::keyClick(target, static_cast<Qt::Key>(key), modifiers);
        settle();
    }
    QtWindow* frame = nullptr;
};

TEST_F(MdiKeys, AreReportedToTheWindowWithTheKeyboardAndMoveNothingByThemselves) {
    ASSERT_EQ(active(), 4);
    const auto before = stacking();
    struct Case {
        int qtKey;
        Qt::KeyboardModifiers modifiers;
        int code;
    };
    for (const auto& c :
         {Case{Qt::Key_F6, Qt::ControlModifier, rt::key::NextChild},
          Case{Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, rt::key::PreviousChild},
          Case{Qt::Key_F4, Qt::ControlModifier, rt::key::CloseChild}}) {
        press(c.qtKey, c.modifiers);
        const auto inputs = sink.take();
        ASSERT_EQ(inputs.size(), 1u) << c.code;
        EXPECT_EQ(inputs[0].first, 4);
        EXPECT_EQ(inputs[0].second.kind, rt::Input::Kind::KeyPressed);
        EXPECT_EQ(inputs[0].second.code, c.code);
        EXPECT_EQ(active(), 4);
        EXPECT_EQ(stacking(), before);
        EXPECT_TRUE(ws.window(4)->outer()->isVisible());  // closing is the runtime's to do
    }
    // Inside a disabled frame no child takes a key.
    for (rt::WindowId id : {1, 2, 3, 4})
        ws.setWindowEnabled(id, false);
    testing::showPosted(ws);
    press(Qt::Key_F6, Qt::ControlModifier);
    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(sink.take().empty());
}

TEST_F(MdiKeys, TheRuntimesStepShowsAsTheActiveChildAndTheOrderBehindIt) {
    // Ctrl+F6 from child 4: the runtime activates 3 and sends 4 to the back.
    ws.activateWindow(3);
    ws.lowerWindow(4);
    settle();
    EXPECT_EQ(active(), 3);
    EXPECT_EQ(stacking(), (std::vector<rt::WindowId>{3, 2, 4}));
    for (const auto& [id, in] : sink.take())
        EXPECT_NE(in.kind, rt::Input::Kind::Activated) << "the runtime's own choice, not reported";
    // A click on a child is the learner's choice, for the runtime to take or refuse.
    ws.requestActivation(*ws.window(2));
    settle();
    const auto inputs = sink.take();
    ASSERT_EQ(inputs.size(), 1u);
    EXPECT_EQ(inputs[0].first, 2);
    EXPECT_EQ(inputs[0].second.kind, rt::Input::Kind::Activated);
}

TEST_F(MdiKeys, CtrlTabIsLeftAsItWas) {
    // The MDI keys take Ctrl+Tab for nothing: it reports no close box and moves no child
    // to the back.
    const auto before = frame->mdiArea()->subWindowList(QMdiArea::StackingOrder);
    press(Qt::Key_Tab, Qt::ControlModifier);
    for (const auto& [id, in] : sink.take())
        EXPECT_NE(in.kind, rt::Input::Kind::CloseBox);
    EXPECT_EQ(frame->mdiArea()->subWindowList(QMdiArea::StackingOrder).size(), before.size());
}

// Qt's pixmap cache keys a scaled icon by the icon's own key: a title-bar button drawn
// from a new icon at each repaint would add an entry each time, and a program left open
// would grow until the cache is full.
TEST(ClassicLook, TitleBarButtonsAreTheSameIconAtEachRepaint) {
    QStyle* style = QApplication::style();
    for (const auto which : {QStyle::SP_TitleBarCloseButton, QStyle::SP_TitleBarMinButton,
                             QStyle::SP_TitleBarMaxButton, QStyle::SP_TitleBarNormalButton}) {
        const QIcon first = style->standardIcon(which);
        EXPECT_FALSE(first.isNull()) << which;
        EXPECT_EQ(style->standardIcon(which).cacheKey(), first.cacheKey()) << which;
    }
}

}  // namespace
}  // namespace tornavik::qt
