// The rules that the procedures rely on, shown with small windows made for the tests and
// driven through the headless windowing system as a learner would.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "runtime/accessible.h"
#include "runtime/runtime.h"
#include "runtime/text.h"
#include "runtime/window.h"

namespace tornavik::rt {
namespace {

using namespace std::chrono_literals;
using headless::Learner;

// What the test procedures saw, in order. Written by program threads under the program
// lock and read by the test only after the run has settled.
std::vector<std::string> gLog;

std::string eventName(const Event& e) {
    switch (e.code) {
        case EventCode::Accepted:
            return "Accepted " + std::to_string(e.field);
        case EventCode::Selected:
            return "Selected " + std::to_string(e.field);
        case EventCode::AlertKey:
            return "AlertKey " + std::to_string(e.key);
        case EventCode::CloseWindow:
            return "CloseWindow";
        case EventCode::CloseDown:
            return "CloseDown";
        case EventCode::OpenWindow:
            return "OpenWindow";
        case EventCode::GainFocus:
            return "GainFocus";
        case EventCode::Timer:
            return "Timer";
        default:
            return "?";
    }
}

// A run of the runtime on the headless screen with a manual clock.
class RunFixture : public ::testing::Test {
  protected:
    void startRun(Procedure main, std::size_t capacity = 64,
                  std::size_t windowBudget = RuntimeOptions{}.windowBudget) {
        gLog.clear();
        runtime_ = std::make_unique<Runtime>(screen_,
                                             RuntimeOptions{1, true, capacity, windowBudget});
        learner_ = std::make_unique<Learner>(screen_, *runtime_);
        runtime_->startMain(main);
        settle();
    }
    void TearDown() override {
        if (runtime_) runtime_->abandon();
    }
    void settle() { ASSERT_TRUE(runtime_->waitIdle(5s)) << "the run did not settle"; }

    const headless::MirroredWindow& window(WindowId id) {
        screenNow_ = screen_.screen();
        const auto* w = screenNow_.find(id);
        if (w == nullptr) throw std::runtime_error("window " + std::to_string(id) + " is not open");
        return *w;
    }
    std::string shown(WindowId id, int field) {
        const auto& w = window(id);
        return w.controls[static_cast<std::size_t>(headless::indexOfField(*w.layout, field))].text;
    }
    WindowId active() { return screen_.screen().active; }
    void act(const std::string& error) {
        ASSERT_EQ(error, "");
        settle();
    }

    headless::HeadlessWindowingSystem screen_;
    std::unique_ptr<Runtime> runtime_;
    std::unique_ptr<Learner> learner_;
    headless::Screen screenNow_;
};

// --- a frame with a menu, and a child with an entry, a text field and a button

constexpr std::array kMenu = {
    MenuEntry{.field = -1, .text = "&Datei", .dropDown = true},
    MenuEntry{.field = -2, .text = "&Schließen", .parent = -1, .closesWindow = true},
    MenuEntry{.field = -3, .text = "&Form"},
    MenuEntry{.field = -4, .text = "&Modal"},
    MenuEntry{.field = -5, .text = "&Falsch"},
};
constexpr Layout kFrame{.name = "T$FRAME",
                        .kind = WindowKind::Frame,
                        .title = "Frame",
                        .systemMenu = true,
                        .menu = kMenu};

constexpr std::array kFormControls = {
    ControlSpec{.kind = ControlKind::Entry, .field = 1, .picture = "s5", .bound = true},
    ControlSpec{.kind = ControlKind::Text, .field = 2, .picture = "s5", .bound = true},
    ControlSpec{.kind = ControlKind::Button, .field = 3, .text = "Go", .key = key::Enter},
    ControlSpec{.kind = ControlKind::Entry, .field = 4, .picture = "N2", .bound = true},
    ControlSpec{.kind = ControlKind::Button, .field = 5, .text = "Zu", .closesWindow = true},
};
constexpr Layout kForm{.name = "T$FORM",
                       .kind = WindowKind::MdiChild,
                       .title = "Form",
                       .systemMenu = true,
                       .controls = kFormControls};

constexpr std::array kModalControls = {
    ControlSpec{.kind = ControlKind::Button, .field = 1, .text = "Ok", .closesWindow = true},
};
constexpr Layout kModal{
    .name = "T$MODAL", .kind = WindowKind::Plain, .title = "Modal", .controls = kModalControls};

void MODAL() {
    Window w(kModal, {});
    w.open();
    w.run([](const Event& e) {
        gLog.push_back("modal " + eventName(e));
        return Loop::Continue;
    });
    w.close();
}

Window* gForm = nullptr;  // the open form, for the test of the thread rule

void FORM() {
    Text<5> entry = "old";
    Text<5> copy;
    std::int32_t number = 7;
    Window w(kForm, {entry, copy, number});
    gForm = &w;
    w.open();
    w.focus(1);
    w.run([&](const Event& e) {
        gLog.push_back("form " + eventName(e) + (e.accepted() == 1 ? " " + entry.str() : ""));
        if (e.accepted() == 3) {
            copy = entry;   // the text field follows by itself
            entry = "new";  // the entry does not, until redisplayed
        }
        if (e.accepted() == 4) {
            number = 42;
            w.redisplay(4);
        }
        if (e.code == EventCode::AlertKey && e.key == key::RightButton) MODAL();
        return Loop::Continue;
    });
    w.close();
}

constexpr Layout kSecond{
    .name = "T$SECOND", .kind = WindowKind::MdiChild, .title = "Second", .systemMenu = true};

void SECOND() {
    Window w(kSecond, {});
    w.open();
    w.run([](const Event& e) {
        gLog.push_back("second " + eventName(e));
        return Loop::Continue;
    });
    w.close();
}

void FORM_WITH_ALERTS() {
    Text<5> entry;
    Text<5> copy;
    std::int32_t number = 0;
    Window w(kForm, {entry, copy, number});
    w.open();
    w.alertKey(key::LeftButton | key::Shift);
    w.alertKey(key::RightButton);
    w.alertKey(key::LeftDouble);
    w.run([&](const Event& e) {
        gLog.push_back("form " + eventName(e));
        if (e.code == EventCode::AlertKey && e.key == key::RightButton) MODAL();
        if (e.code == EventCode::AlertKey && e.key == key::LeftDouble) SECOND();
        return Loop::Continue;
    });
    w.close();
}

Procedure gChild = FORM;

void FRAME_MAIN() {
    Window frame(kFrame, {});
    frame.open();
    frame.run([](const Event& e) {
        gLog.push_back("frame " + eventName(e));
        if (e.accepted() == -3) startThread(gChild, 25000);
        if (e.accepted() == -5) FORM();  // an MDI child on the frame's thread
        return Loop::Continue;
    });
    frame.close();
}

TEST_F(RunFixture, EnterInAChangedEntryCompletesItBeforeTheButton) {
    startRun(FRAME_MAIN);
    act(learner_->menu("&Form"));
    const WindowId form = active();
    EXPECT_EQ(shown(form, 1), "old");
    act(learner_->type(form, "abc"));  // the selected text is replaced
    gLog.clear();
    act(learner_->key(form, key::Enter, ""));
    const std::vector<std::string> expected = {"form Accepted 1 abc  ", "form Selected 3",
                                               "form Accepted 3"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(shown(form, 2), "abc") << "a text field follows its variable after the event";
    EXPECT_EQ(shown(form, 1), "abc") << "an entry shows a changed variable only on redisplay";
}

TEST_F(RunFixture, AnUneditedEntryIsNotReadBack) {
    startRun(FRAME_MAIN);
    act(learner_->menu("&Form"));
    const WindowId form = active();
    gLog.clear();
    act(learner_->key(form, key::Enter, ""));
    const std::vector<std::string> expected = {"form Selected 3", "form Accepted 3"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(shown(form, 2), "old");
    // Editing and then leaving by Tab completes the entry, once.
    act(learner_->click(form, 4));
    act(learner_->type(form, "5"));
    gLog.clear();
    act(learner_->key(form, key::Tab, ""));
    EXPECT_EQ(gLog.front(), "form Accepted 4");
    EXPECT_EQ(shown(form, 4), "42") << "redisplay shows the variable";
}

TEST_F(RunFixture, EntriesRefuseWhatTheirPictureCannotHold) {
    startRun(FRAME_MAIN);
    act(learner_->menu("&Form"));
    const WindowId form = active();
    act(learner_->type(form, "123456"));
    EXPECT_EQ(shown(form, 1), "12345");
    act(learner_->click(form, 4));
    act(learner_->type(form, "x9Ω12"));  // the field held "7": only the 9 fits
    EXPECT_EQ(shown(form, 4), "79");
}

TEST_F(RunFixture, AlertKeysMatchTheirModifiersExactly) {
    gChild = FORM_WITH_ALERTS;
    startRun(FRAME_MAIN);
    act(learner_->menu("&Form"));
    const WindowId form = active();
    gLog.clear();
    act(learner_->mouse(form, key::LeftButton));
    act(learner_->mouse(form, key::LeftButton | key::Shift));
    act(learner_->mouse(form, key::LeftButton | key::Ctrl));
    const std::vector<std::string> expected = {"form AlertKey 257"};
    EXPECT_EQ(gLog, expected);
    gChild = FORM;
}

TEST_F(RunFixture, ASecondWindowDisablesTheFirstAndTheFrame) {
    gChild = FORM_WITH_ALERTS;
    startRun(FRAME_MAIN);
    act(learner_->menu("&Form"));
    const WindowId form = active();
    act(learner_->mouse(form, key::RightButton));
    const WindowId modal = active();
    EXPECT_NE(modal, form);
    EXPECT_FALSE(window(form).enabled);
    EXPECT_FALSE(window(1).enabled);
    gLog.clear();
    act(learner_->menu("&Form"));  // the disabled frame's menu does nothing
    EXPECT_TRUE(gLog.empty());
    act(learner_->click(modal, 1));
    EXPECT_TRUE(window(form).enabled);
    EXPECT_TRUE(window(1).enabled);
    EXPECT_EQ(active(), form);
    gChild = FORM;
}

// A window is centred over (or placed beside) the window it belongs to: the frame for a
// child, the window of its own thread it opens over; with no frame, the one active as it
// opens.
TEST_F(RunFixture, AWindowIsPlacedOverItsOwnerElseOverTheActiveOne) {
    gChild = FORM_WITH_ALERTS;
    startRun(FRAME_MAIN);
    EXPECT_EQ(window(1).placedOver, 0) << "the frame stands on the screen";
    act(learner_->menu("&Form"));
    const WindowId form = active();
    EXPECT_EQ(window(form).placedOver, 1);
    act(learner_->mouse(form, key::RightButton));
    EXPECT_EQ(window(active()).placedOver, form);
    gChild = FORM;
}

TEST_F(RunFixture, ADisabledFrameBlocksEveryChildInsideIt) {
    gChild = FORM_WITH_ALERTS;
    startRun(FRAME_MAIN);
    act(learner_->menu("&Form"));
    const WindowId other = active();
    act(learner_->menu("&Form"));
    const WindowId form = active();
    act(learner_->mouse(form, key::RightButton));  // a plain window over it disables the frame
    const WindowId modal = active();
    EXPECT_FALSE(window(other).enabled) << "the windowing systems hear it takes no input";
    gLog.clear();
    const int button = headless::indexOfField(*window(other).layout, 3);
    const int entry = headless::indexOfField(*window(other).layout, 1);
    // Straight to the runtime, past what a screen would already refuse.
    runtime_->input(other, {Input::Kind::Clicked, button, 0, {}});
    runtime_->input(other, {Input::Kind::TextEdited, entry, 0, "xy"});
    runtime_->input(other, {Input::Kind::KeyPressed, -1, key::Enter, {}});
    runtime_->input(other, {Input::Kind::Activated, -1, 0, {}});
    runtime_->input(other, {Input::Kind::MouseClicked, -1, key::RightButton, {}});
    settle();
    act(learner_->activate(other));
    EXPECT_TRUE(gLog.empty());
    EXPECT_EQ(active(), modal);
    act(learner_->click(modal, 1));
    EXPECT_TRUE(window(other).enabled);
    EXPECT_EQ(shown(other, 1), "") << "the refused typing left nothing behind";
    act(learner_->activate(other));
    EXPECT_EQ(active(), other);
    gChild = FORM;
}

#ifndef NDEBUG
TEST_F(RunFixture, AWindowCalledFromAnotherThreadStopsADebugBuild) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    startRun(FRAME_MAIN);
    act(learner_->menu("&Form"));
    ASSERT_NE(gForm, nullptr);
    EXPECT_DEATH(gForm->redisplay(0, 0), "thread not its own");
}
#endif

TEST_F(RunFixture, TheMdiKeysStepThroughTheChildrenThatTakeInputAndCloseTheActiveOne) {
    gChild = FORM_WITH_ALERTS;
    startRun(FRAME_MAIN);
    for (int i = 0; i < 3; ++i)
        act(learner_->menu("&Form"));  // children 2, 3, 4
    const auto steps = [&](int code) {
        std::vector<WindowId> seen;
        for (int i = 0; i < 3; ++i) {
            act(learner_->key(active(), code, ""));
            seen.push_back(active());
        }
        return seen;
    };
    EXPECT_EQ(steps(key::NextChild), (std::vector<WindowId>{3, 2, 4}));
    EXPECT_EQ(steps(key::PreviousChild), (std::vector<WindowId>{2, 3, 4}));
    // Child 3 opens a second child on its thread, which disables it: it is passed over.
    act(learner_->activate(3));
    act(learner_->mouse(3, key::LeftDouble));
    const WindowId second = active();
    EXPECT_FALSE(window(3).enabled);
    std::vector<WindowId> seen = steps(key::NextChild);
    seen.push_back(second);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), 3), 0);
    EXPECT_EQ(active(), second) << "round all three that take input";
    gLog.clear();
    act(learner_->key(second, key::CloseChild, ""));
    EXPECT_EQ(screen_.screen().find(second), nullptr);
    EXPECT_EQ(gLog.front(), "second CloseWindow");
    EXPECT_TRUE(window(3).enabled);
    // The frame with no child active has none to close; Ctrl+F6 there goes to the front child.
    act(learner_->activate(1));
    act(learner_->key(1, key::CloseChild, ""));
    EXPECT_EQ(screen_.screen().windows.size(), 4u);
    act(learner_->key(1, key::NextChild, ""));
    EXPECT_NE(window(active()).layout->kind, WindowKind::Frame);
    gChild = FORM;
}

TEST_F(RunFixture, AWindowOpensWithTheFocusOnItsFirstControlThatCanTakeIt) {
    gChild = FORM_WITH_ALERTS;
    startRun(FRAME_MAIN);
    act(learner_->menu("&Form"));
    const WindowId form = active();
    gLog.clear();
    act(learner_->mouse(form, key::RightButton));
    const WindowId modal = active();
    EXPECT_EQ(window(modal).focus, 0);
    const std::vector<std::string> opened = {"form AlertKey 2", "modal OpenWindow",
                                             "modal Selected 1"};
    EXPECT_EQ(gLog, opened);
    act(learner_->key(modal, key::Enter, ""));  // the focused button answers at once
    EXPECT_EQ(screen_.screen().find(modal), nullptr);
    // A procedure that gives the focus itself keeps its choice.
    gChild = FORM;
    act(learner_->menu("&Form"));
    EXPECT_EQ(window(active()).focus, headless::indexOfField(*window(active()).layout, 1));
}

TEST_F(RunFixture, TabFollowsCreationOrderOverControlsThatTakeTheFocus) {
    startRun(FRAME_MAIN);
    act(learner_->menu("&Form"));
    const WindowId form = active();
    const auto& layout = *window(form).layout;
    std::vector<int> fields;
    for (int code :
         {key::Tab, key::Tab, key::Tab, key::Tab, key::Shift | key::Tab, key::Shift | key::Tab}) {
        act(learner_->key(form, code, ""));
        fields.push_back(layout.controls[static_cast<std::size_t>(window(form).focus)].field);
    }
    // The text field 2 takes no focus; past the last control Tab goes round.
    EXPECT_EQ(fields, (std::vector<int>{3, 4, 5, 1, 5, 4}));
    EXPECT_TRUE(window(form).selectAll) << "Tab into an entry selects its text";
}

TEST_F(RunFixture, ClosingTheFrameClosesOtherWindowsInOpeningOrderSkippingDisabledOnes) {
    gChild = FORM_WITH_ALERTS;
    startRun(FRAME_MAIN);
    act(learner_->menu("&Form"));
    const WindowId first = active();
    act(learner_->menu("&Form"));
    act(learner_->activate(first));
    act(learner_->mouse(first, key::LeftDouble));  // a second child on its thread disables it
    EXPECT_FALSE(window(first).enabled);
    act(learner_->activate(1));
    gLog.clear();
    EXPECT_FALSE(screen_.screen().closingDown);
    act(learner_->close(1));
    // The disabled first form is skipped until the window above it has closed.
    const std::vector<std::string> expected = {"frame CloseWindow", "form CloseDown",
                                               "second CloseDown", "form CloseDown"};
    EXPECT_EQ(gLog, expected);
    EXPECT_TRUE(screen_.screen().closingDown);  // the screen need not redraw what they uncover
    EXPECT_EQ(runtime_->waitForEnd(), 0);
    gChild = FORM;
}

TEST_F(RunFixture, TheStandardCloseActionActsAsTheCloseBox) {
    startRun(FRAME_MAIN);
    act(learner_->menu("&Form"));
    const WindowId form = active();
    gLog.clear();
    act(learner_->click(form, 5));
    // The frame is active again, coming from another thread's window.
    const std::vector<std::string> expected = {"form Selected 5", "form CloseWindow",
                                               "frame GainFocus"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(screen_.screen().find(form), nullptr);
    EXPECT_EQ(active(), 1);
    act(learner_->menu("&Schließen"));
    EXPECT_EQ(runtime_->waitForEnd(), 0);
}

// A window whose one button is its only way out: a close box that a window manager draws
// all the same, Alt+F4 and Esc press that button.
TEST_F(RunFixture, TheCloseBoxAndEscOfAWindowWithoutOneActAsItsOnlyButton) {
    gChild = FORM_WITH_ALERTS;
    startRun(FRAME_MAIN);
    act(learner_->menu("&Form"));
    const WindowId form = active();
    for (const bool byEsc : {false, true}) {
        SCOPED_TRACE(byEsc ? "Esc" : "close box");
        act(learner_->mouse(form, key::RightButton));
        const WindowId modal = active();
        ASSERT_NE(modal, form);
        gLog.clear();
        if (byEsc) {
            act(learner_->key(modal, key::Esc, ""));
        } else {
            runtime_->input(modal, Input{Input::Kind::CloseBox, -1, 0, {}});
            settle();
        }
        // "Ok" has the focus from the start, so only its standard close action is seen.
        const std::vector<std::string> expected = {"modal CloseWindow"};
        EXPECT_EQ(gLog, expected);
        EXPECT_EQ(active(), form);
    }
    // A window with a close box keeps Esc for itself: the form binds none.
    const std::vector<int> keys = window(form).keys;
    EXPECT_EQ(std::count(keys.begin(), keys.end(), key::Esc), 0);
    gChild = FORM;
}

TEST_F(RunFixture, AnMdiChildOnTheFramesThreadIsFatal) {
    startRun(FRAME_MAIN);
    act(learner_->menu("&Falsch"));
    EXPECT_EQ(runtime_->waitForEnd(), 2);
    const auto s = screen_.screen();
    ASSERT_TRUE(s.fatal);
    EXPECT_NE(s.fatal->find("frame's thread"), std::string::npos);
    EXPECT_TRUE(s.windows.empty()) << "every window closes as the program ends";
}

// --- threads: posting, the thread table, timers, GainFocus

constexpr Layout kPlain{.name = "T$PLAIN", .kind = WindowKind::Plain, .title = "Plain"};

int gWorker = 0;

void WORKER() {
    Window w(kPlain, {});
    w.open();
    w.setTimer(150);
    w.run([](const Event& e) {
        gLog.push_back("worker " + eventName(e));
        return Loop::Continue;
    });
    w.close();
}

void IDLE() {}

void THREAD_MAIN() {
    Window frame(kFrame, {});
    frame.open();
    frame.run([](const Event& e) {
        if (e.code == EventCode::OpenWindow) gWorker = startThread(WORKER, 0);
        if (e.accepted() == -3) postEvent(EventCode::CloseWindow, gWorker);
        if (e.accepted() == -4) {
            const int n = startThread(IDLE, 1);
            gLog.push_back(n == 0 ? "refused" : "started");
        }
        if (e.code == EventCode::GainFocus) gLog.push_back("frame GainFocus");
        return Loop::Continue;
    });
    frame.close();
}

TEST_F(RunFixture, TimersTickOnTheManualClock) {
    startRun(THREAD_MAIN);
    EXPECT_EQ(runtime_->nextTimerTick(), 150);
    gLog.clear();
    runtime_->advanceClockTo(149);
    settle();
    EXPECT_TRUE(gLog.empty());
    runtime_->advanceClockTo(150);
    settle();
    runtime_->advanceClockTo(300);
    settle();
    const std::vector<std::string> expected = {"worker Timer", "worker Timer"};
    EXPECT_EQ(gLog, expected);
    EXPECT_EQ(runtime_->nextTimerTick(), 450);
}

TEST_F(RunFixture, MissedTicksGiveOneTimerEvent) {
    startRun(THREAD_MAIN);
    gLog.clear();
    runtime_->advanceClockTo(620);  // ticks at 150, 300, 450 and 600 fell due
    settle();
    EXPECT_EQ(gLog, std::vector<std::string>{"worker Timer"});
    EXPECT_EQ(runtime_->nextTimerTick(), 750) << "the timer keeps its multiples";
}

TEST_F(RunFixture, PostingToAThreadWithoutWindowDoesNothing) {
    startRun(THREAD_MAIN);
    act(learner_->menu("&Form"));  // closes the worker's window
    EXPECT_EQ(screen_.screen().windows.size(), 1u);
    act(learner_->menu("&Form"));  // the worker has ended: nothing happens
    EXPECT_EQ(screen_.screen().windows.size(), 1u);
    act(learner_->close(1));
    EXPECT_EQ(runtime_->waitForEnd(), 0);
}

TEST_F(RunFixture, AStartBeyondTheThreadTableReturnsZero) {
    startRun(THREAD_MAIN, 2);  // MAIN and the worker fill it
    act(learner_->menu("&Modal"));
    ASSERT_FALSE(gLog.empty());
    EXPECT_EQ(gLog.back(), "refused");
    act(learner_->menu("&Form"));  // the worker ends, its slot frees
    act(learner_->menu("&Modal"));
    EXPECT_EQ(gLog.back(), "started");
}

TEST_F(RunFixture, AWindowBeyondTheWindowBudgetIsRefusedWithANoticeAndTheRestGoesOn) {
    // The frame takes 1, each form 1 + its 5 controls: room for two forms.
    startRun(FRAME_MAIN, 64, 1 + 2 * 6);
    act(learner_->menu("&Form"));
    const WindowId first = active();
    act(learner_->menu("&Form"));
    gLog.clear();
    act(learner_->menu("&Form"));
    auto screen = screen_.screen();
    EXPECT_EQ(screen.windows.size(), 3u);  // the frame and two forms
    ASSERT_EQ(screen.notices.size(), 1u);
    EXPECT_EQ(screen.notices[0],
              "Es sind zu viele Fenster offen. Bitte schließen Sie eines, bevor Sie ein neues "
              "öffnen.");
    EXPECT_FALSE(screen.fatal);
    // The refused form's procedure had no event and returned; nothing else changed.
    EXPECT_EQ(gLog, std::vector<std::string>{"frame Accepted -3"});
    // A closed window makes room again.
    act(learner_->click(first, 5));
    act(learner_->menu("&Form"));
    screen = screen_.screen();
    EXPECT_EQ(screen.windows.size(), 3u);
    EXPECT_EQ(screen.notices.size(), 1u);
    act(learner_->close(1));
    EXPECT_EQ(runtime_->waitForEnd(), 0);
}

void NO_FRAME_MAIN() {
    Window w(kPlain, {});
    w.open();
    w.run([](const Event& e) {
        if (e.code == EventCode::OpenWindow) gWorker = startThread(WORKER, 0);
        return Loop::Continue;
    });
    w.close();
}

TEST_F(RunFixture, WithoutAFrameAWindowIsPlacedOverTheActiveOne) {
    startRun(NO_FRAME_MAIN);
    ASSERT_EQ(screen_.screen().windows.size(), 2u);
    EXPECT_EQ(window(1).placedOver, 0);
    EXPECT_EQ(window(2).placedOver, 1);
}

TEST_F(RunFixture, GainFocusOnlyWhenComingFromAnotherThreadsWindow) {
    startRun(THREAD_MAIN);
    gLog.clear();
    act(learner_->activate(1));  // from the worker's window, another thread
    act(learner_->activate(1));  // already active: nothing
    const std::vector<std::string> expected = {"frame GainFocus"};
    EXPECT_EQ(gLog, expected);
    gLog.clear();
    act(learner_->activate(2));
    EXPECT_EQ(gLog, std::vector<std::string>{"worker GainFocus"});
}

// A number keeps its picture's padding where only the program writes it; an entry the
// learner types into starts from its digits.
constexpr std::array kPaddedControls = {
    ControlSpec{.kind = ControlKind::Text, .field = 1, .picture = "N3", .bound = true},
    ControlSpec{.kind = ControlKind::Entry,
                .field = 2,
                .picture = "N5_",
                .bound = true,
                .align = Align::Left,
                .readOnly = true},
    ControlSpec{.kind = ControlKind::Entry, .field = 3, .picture = "N2", .bound = true},
    ControlSpec{.kind = ControlKind::Button, .field = 4, .text = "Weiter"},
};
constexpr Layout kPadded{
    .name = "T$PADDED", .kind = WindowKind::Plain, .title = "Padded", .controls = kPaddedControls};

void PADDED_MAIN() {
    std::int32_t count = 7, task = 2, base = 2;
    Window w(kPadded, {count, task, base});
    w.open();
    w.run([&](const Event& e) {
        if (e.accepted() == 4) {
            task = task == 2 ? 70 : 1234;
            w.redisplay(2, 2);
        }
        return Loop::Continue;
    });
    w.close();
}

TEST_F(RunFixture, NumbersKeepTheirPaddingUnlessTheLearnerTypesThem) {
    startRun(PADDED_MAIN);
    const WindowId w = active();
    EXPECT_EQ(shown(w, 1), "  7");
    EXPECT_EQ(shown(w, 2), "    2");
    EXPECT_EQ(shown(w, 3), "2");
    act(learner_->click(w, 4));
    EXPECT_EQ(shown(w, 2), "   70");
    act(learner_->click(w, 4));
    EXPECT_EQ(shown(w, 2), "1 234");
}

}  // namespace
}  // namespace tornavik::rt

namespace tornavik::rt {
namespace {

// --- a global shown in one thread's window and changed by another thread's handler

std::int32_t gShared = 1;

constexpr std::array kShowerControls = {
    ControlSpec{.kind = ControlKind::Text, .field = 1, .picture = "N5", .bound = true},
    ControlSpec{.kind = ControlKind::Text, .field = 2, .picture = "N5", .bound = true},
};
constexpr Layout kShower{
    .name = "T$SHOWER", .kind = WindowKind::Plain, .title = "Shower", .controls = kShowerControls};

void SHOWER() {
    std::int32_t own = 5;
    Window w(kShower, {gShared, own});
    w.open();
    w.run([&](const Event& e) {
        if (e.code == EventCode::OpenWindow) own = 6;
        return Loop::Continue;
    });
    w.close();
}

void SHARED_MAIN() {
    Window frame(kFrame, {});
    frame.open();
    frame.run([](const Event& e) {
        if (e.code == EventCode::OpenWindow) startThread(SHOWER, 0);
        if (e.accepted() == -3) gShared = 42;
        return Loop::Continue;
    });
    frame.close();
}

TEST_F(RunFixture, TextFieldsOfOtherWindowsFollowASharedVariableAfterTheNextEvent) {
    gShared = 1;
    startRun(SHARED_MAIN);
    const WindowId shower = active();
    EXPECT_EQ(shown(shower, 1), "    1");  // right-aligned in its five positions
    EXPECT_EQ(shown(shower, 2), "    6");  // its own OpenWindow
    act(learner_->menu("&Form"));          // an event on the frame's thread
    EXPECT_EQ(shown(shower, 1), "   42");
    EXPECT_EQ(shown(shower, 2), "    6");
}

// --- what a screen reader is told to say

constexpr std::array kQuizControls = {
    ControlSpec{.kind = ControlKind::Entry, .field = 1, .picture = "s5", .bound = true},
    ControlSpec{
        .kind = ControlKind::Text, .field = 2, .picture = "s10", .bound = true, .announce = 1},
    // The count is heard when it changes only.
    ControlSpec{.kind = ControlKind::Text,
                .field = 3,
                .picture = "N3",
                .bound = true,
                .announce = 3,
                .announceChangesOnly = true},
    ControlSpec{.kind = ControlKind::Button, .field = 4, .text = "Prüfen", .key = key::Enter},
    ControlSpec{.kind = ControlKind::Entry,
                .field = 5,
                .picture = "N5",
                .bound = true,
                .readOnly = true,
                .name = "Aufgabe zu {3}",
                .announce = 2},
};
constexpr Layout kQuiz{.name = "T$QUIZ",
                       .kind = WindowKind::MdiChild,
                       .title = "Quiz",
                       .systemMenu = true,
                       .controls = kQuizControls};

// Answer "r" is right and sets the next task; any other is wrong and keeps it.
void QUIZ() {
    Text<5> answer;
    Text<10> verdict;
    std::uint16_t count = 0;
    std::int32_t task = 0;
    Window w(kQuiz, {answer, verdict, count, task});
    w.open();
    task = 11;  // the first task, set once the window shows
    w.redisplay(5);
    w.focus(1);
    w.run([&](const Event& e) {
        if (e.accepted() == 4) {
            const bool right = answer.str().starts_with("r");
            verdict = right ? "Richtig" : "Falsch";
            if (right) {
                ++count;
                task += 1;
                w.redisplay(5);
            }
            w.focus(1);
        }
        return Loop::Continue;
    });
    w.close();
}

void QUIZ_MAIN() {
    gChild = QUIZ;
    FRAME_MAIN();
    gChild = FORM;
}

TEST_F(RunFixture, EachCommandIsAnsweredAloudARepeatedVerdictToo) {
    startRun(QUIZ_MAIN);
    act(learner_->menu("&Form"));
    const WindowId quiz = active();
    EXPECT_EQ(window(quiz).heard, std::vector<std::string>{"11"}) << "the first task, on opening";
    for (const char* typed : {"f", "r", "r"}) {
        act(learner_->type(quiz, typed));
        act(learner_->key(quiz, key::Enter, ""));
    }
    // After each command the verdict first, then the task, changed or not, then the count
    // where it changed; the entry's own
    // Accepted before the button's says nothing, since nothing announced changed.
    const std::vector<std::string> expected = {"11", "Falsch | 11", "Richtig | 12 | 1",
                                               "Richtig | 13 | 2"};
    EXPECT_EQ(window(quiz).heard, expected);
}

TEST(LayoutName, PutsInWhatOtherFieldsShow) {
    std::vector<ControlView> views(kQuizControls.size());
    views[2].text = "  7";
    views[0].text = "ab   ";
    struct Case {
        std::string_view name;
        std::string heard;
        std::vector<int> showingField3;  // the names that change with what field 3 shows
    };
    for (const Case& c : {Case{"Aufgabe zu {3}", "Aufgabe zu 7", {4}}, Case{"{1}{3}", "ab7", {4}},
                          Case{"{9} und {x} und {", "{9} und {x} und {", {}},
                          Case{"{1}", "ab", {}}, Case{"", "", {}}}) {
        std::array controls = kQuizControls;
        controls[4].name = c.name;
        const Layout layout{.controls = controls};
        EXPECT_EQ(layoutName(layout, 4, views), c.heard) << c.name;
        EXPECT_EQ(renamedBy(layout, {}, 2), c.showingField3) << c.name;
    }
    EXPECT_EQ(layoutName(kQuiz, 9, views), "") << "no such control";
}

}  // namespace
}  // namespace tornavik::rt

namespace tornavik::rt {
namespace {

// --- an option with two radios, two entries and a button, for what a range reaches

constexpr std::array kRangeControls = {
    ControlSpec{.kind = ControlKind::Option, .field = 1, .bound = true},
    ControlSpec{.kind = ControlKind::Radio, .field = 2, .text = "A", .parent = 1, .value = "A"},
    ControlSpec{.kind = ControlKind::Radio, .field = 3, .text = "B", .parent = 1, .value = "B"},
    ControlSpec{.kind = ControlKind::Entry, .field = 4, .picture = "s3", .bound = true},
    ControlSpec{.kind = ControlKind::Entry, .field = 5, .picture = "s3", .bound = true},
    ControlSpec{.kind = ControlKind::Button, .field = 6, .text = "Go"},
};
constexpr Layout kRange{
    .name = "T$RANGE", .kind = WindowKind::Plain, .title = "Range", .controls = kRangeControls};

void RANGE_MAIN() {
    Text<1> choice = "A";
    Text<3> first = "a", second = "b";
    Window w(kRange, {choice, first, second});
    w.open();
    int presses = 0;
    w.run([&](const Event& e) {
        if (e.accepted() != 6) return Loop::Continue;
        ++presses;
        if (presses == 1) {
            choice = "B";
            first = "x";
            second = "y";
            w.redisplay(1, 4);  // the option, its radios and the first entry, not the second
        } else if (presses == 2) {
            w.hide(1);
            w.disable(1);
        } else {
            w.show(1);
            w.redisplay(0, 0);
        }
        return Loop::Continue;
    });
    w.close();
}

TEST_F(RunFixture, ARangeReachesItsFieldsAndTheControlsInsideThemOnly) {
    startRun(RANGE_MAIN);
    const WindowId w = active();
    const auto view = [&](int field) {
        const auto& shownWindow = window(w);
        return shownWindow
            .controls[static_cast<std::size_t>(headless::indexOfField(*shownWindow.layout, field))];
    };
    // Each radio's view says whether it is the option's choice.
    const auto checked = [&] { return std::pair{view(2).checked, view(3).checked}; };
    EXPECT_EQ(view(1).choice, 1);
    EXPECT_EQ(checked(), std::pair(true, false));
    act(learner_->click(w, 6));
    EXPECT_EQ(view(1).choice, 2);
    EXPECT_EQ(checked(), std::pair(false, true));
    EXPECT_EQ(shown(w, 4), "x");
    EXPECT_EQ(shown(w, 5), "b");  // outside the range: shows its variable only when asked

    act(learner_->click(w, 6));
    for (const int field : {1, 2, 3}) {
        EXPECT_FALSE(view(field).visible) << field;
        EXPECT_FALSE(view(field).enabled) << field;
    }
    EXPECT_TRUE(view(4).visible);
    EXPECT_TRUE(view(4).enabled);

    act(learner_->click(w, 6));
    for (const int field : {1, 2, 3}) {
        EXPECT_TRUE(view(field).visible) << field;
        EXPECT_FALSE(view(field).enabled) << field;  // still disabled: only shown again
    }
    EXPECT_EQ(shown(w, 5), "y");
}

}  // namespace
}  // namespace tornavik::rt
