// The runtime's inner workings. Not for use outside runtime/.
//
// Where each part lives:
//   runtime.cpp      threads, their queues, the program lock, the end of a run
//   timers.cpp       the clock and every window's timer
//   window.cpp       a window's model: opening, display, activation, closing
//   event_rules.cpp  how one queued item becomes the events a procedure sees
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/os/sync.h"
#include "runtime/picture.h"
#include "runtime/runtime.h"

namespace tornavik::rt {

struct ThreadRec;
namespace os {
struct Thread;
}

struct ControlState {
    const ControlSpec* spec = nullptr;
    int parent = -1;  // index of the enclosing option or group
    Var var;
    std::optional<Picture> picture;
    std::string text;     // entry: what it holds now (UTF-8)
    bool edited = false;  // entry: the learner changed it since it last showed its variable
    bool hiddenSelf = false;
    bool disabledSelf = false;
    bool checked = false;
    int choice = 0;
    std::string lastRaw;       // text field: the variable's bytes when last shown
    bool shared = false;       // the variable lives outside its procedure's stack
    ControlView shown;         // what the windowing system was last told
    bool unannounced = false;  // an announced control whose text changed since last heard
};

struct WindowModel {
    Runtime::Impl* rt = nullptr;
    const Layout* layout = nullptr;
    ThreadRec* thread = nullptr;
    WindowId id = 0;  // 0 until opened
    bool isOpen = false;
    bool refused = false;  // over the window budget: never opened, its loop returns at once
    std::string title;     // UTF-8
    std::vector<ControlState> controls;
    std::vector<int> indexOfField;  // field -> control index, -1 where none
    std::vector<int> alertKeys;
    std::vector<int> textFields;  // controls that follow their variables after events
    std::vector<int> announced;   // controls a screen reader hears, in the order it hears them
    std::vector<std::vector<int>> inside;  // control -> the controls it directly encloses

    // Focus and the event loop (event_rules.cpp)
    int focus = -1;
    int pendingSelected = -1;
    bool focusMovedByProgram = false;
    Event current;
    const Handler* handler = nullptr;
    bool loopEnded = false;
    bool closeDownSent = false;

    // Enabled state: each window opened over this one disables it once.
    int disableCount = 0;
    std::vector<std::shared_ptr<WindowModel>> disabledByMe;
    bool shownTakingInput = true;  // what the windowing system was last told

    // Timer (timers.cpp), guarded by the queue mutex because the driving thread reads it.
    long long timerPeriod = 0;
    long long nextTick = 0;

    bool enabled() const { return disableCount == 0; }
    bool alive() const { return isOpen && !loopEnded; }
    ControlState& control(int index) { return controls[static_cast<std::size_t>(index)]; }
    const ControlState& control(int index) const {
        return controls[static_cast<std::size_t>(index)];
    }
    int index(int field) const {
        return field >= 0 && field < static_cast<int>(indexOfField.size()) ? indexOfField[field]
                                                                           : -1;
    }
};

struct Item {
    enum class Kind { Input, Posted, Timer, WindowClosed };
    Kind kind = Kind::Input;
    WindowId window = 0;
    Input input;
    EventCode code = EventCode::None;
};

struct ThreadRec {
    int number = 0;
    Procedure procedure = nullptr;
    os::Thread* handle = nullptr;
    bool started = false;  // handle is valid and must be joined
    enum class State { Running, Waiting, Finished } state = State::Running;
    std::deque<Item> queue;  // guarded by the queue mutex
    os::CondVar wake;
    std::vector<std::shared_ptr<WindowModel>> windows;  // open, in opening order
    // The thread's stack: a procedure's locals live here, and only this thread changes them.
    const char* stackLow = nullptr;
    const char* stackHigh = nullptr;
    bool onStack(const void* p) const {
        const auto* c = static_cast<const char*>(p);
        return c >= stackLow && c < stackHigh;
    }
};

// Thrown on every program thread when the run ends by a fatal error; procedures never
// catch it, so their windows close as the stack unwinds.
struct ProgramEnd {};

struct Runtime::Impl {
    Impl(WindowingSystem& ws, RuntimeOptions options);

    WindowingSystem& ws;
    RuntimeOptions options;

    // --- threads and queues (runtime.cpp)
    os::Mutex programLock;
    mutable os::Mutex queueMutex;  // queues, thread states, routing, clock, end of run
    os::CondVar changed;           // idle, end of run and thread ends
    std::vector<std::unique_ptr<ThreadRec>> threads;  // slot i holds thread i + 1
    std::unordered_map<WindowId, ThreadRec*> routes;  // where each open window's input goes
    bool terminating = false;
    bool ended = false;
    int liveThreads = 0;
    std::optional<int> exitCode;
    std::string fatalText;
    std::mt19937 rng;
    // Type-ahead (caughtUp): inputs taken that hold keys back, and whether the windowing
    // system waits to hear that the program has handled them.
    std::uint64_t keyHoldingInputs = 0;
    bool catchUpWanted = false;
    // Every live thread waits for an event with nothing queued for it; caller holds
    // queueMutex.
    bool everyThreadIdle() const;
    // The count to tell the windowing system, when it waits for it and the program is idle
    // now (then it waits no longer); caller holds queueMutex.
    std::optional<std::uint64_t> takeCaughtUp();

    ThreadRec* callingThread() const;
    int start(Procedure procedure, std::size_t stackBytes);
    void push(ThreadRec& thread, Item item);  // caller holds queueMutex
    void post(ThreadRec& thread, Item item);  // takes queueMutex
    // Waits for the next item of the calling thread, giving up the program lock meanwhile.
    Item nextItem(ThreadRec& thread);
    [[noreturn]] void fail(std::string text);
    ThreadRec* threadByNumber(int number);
    void threadMain(ThreadRec& thread);

    // --- the clock and timers (timers.cpp); the caller holds queueMutex
    long long manualNow = 0;
    std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();

    long long now() const;
    // Queues the window's Timer event if a tick is due by `time`. Ticks missed meanwhile
    // (a busy thread, a clock moved on by more than a period) give one event, not one each.
    void queueDueTick(WindowModel& w, long long time);

    // --- windows (window.cpp)
    std::vector<std::shared_ptr<WindowModel>> openWindows;  // in opening order
    WindowId nextWindowId = 1;
    std::size_t systemWindows = 0;  // what the open windows take of the budget
    std::shared_ptr<WindowModel> frame;
    bool closingDown = false;
    struct Activation {
        WindowId window;
        int thread;
    };
    std::vector<Activation> activations;  // most recent last
    // Variables outside any procedure's stack (the shared base) that text fields and entries show:
    // any thread may change them, so every event looks at them, once per variable.
    struct SharedVariable {
        const void* address = nullptr;
        std::size_t size = 0;
        std::string lastRaw;
        bool allCurrent = false;  // every field showing it is up to date
        std::vector<std::pair<WindowModel*, int>> fields;
    };
    std::vector<SharedVariable> sharedVariables;

    void dispatch(WindowModel& w, Event ev);
    void afterEvent(const ThreadRec& ran);
    // Tells the windowing system what a screen reader should hear after an event in `w`:
    // every announced control that changed in any window, and after a command (a button's
    // Accepted) every announced control of `w` that shows something.
    void announce(WindowModel& w, bool command);
    // Records that `c` of `w` now shows `v`, noting a changed text of an announced control.
    void remember(WindowModel& w, ControlState& c, ControlView v);
    // Windows with an announced control whose text changed since last heard: only these
    // (and a commanded window) are looked at after an event, however many are open.
    std::vector<WindowModel*> toAnnounce;
    void refreshTextField(WindowModel& w, int index);
    // An entry showing a shared variable shows its value now, unless the learner has typed
    // in it since it last did: false then, so that it is looked at again.
    bool refreshSharedEntry(WindowModel& w, int index);
    void registerSharedFields(WindowModel& w);
    void unregisterSharedFields(WindowModel& w);
    // Tells the windowing system about every control whose view changed among those of
    // fields first..last and the controls inside them: nothing else can have changed, so
    // what this costs does not grow with the window's number of controls.
    void syncFields(WindowModel& w, int first, int last);
    void syncControl(WindowModel& w, int index);  // and the controls inside it
    void setEnabled(WindowModel& w, bool enable);
    // A window takes the learner's input while it is enabled and, for an MDI child, while
    // the frame that holds it is enabled too.
    bool takesInput(const WindowModel& w) const;
    // Tells the windowing system every window whose taking of input has changed.
    void tellInputStates();
    // The runtime's active window, or null.
    WindowModel* activeWindow() const;
    // Makes `w` the active window, telling the windowing system; GainFocus where the
    // window active before belongs to another thread.
    void activate(WindowModel& w);
    // An Activated report that the runtime does not take: the screen goes back to its choice.
    void refuseActivation();
    void becomeActive(WindowModel& w, int previousThread);
    // Puts an MDI child behind every other child in the order of activation, and on the screen.
    void sendToBack(WindowModel& child);
    void closeWindow(WindowModel& w);
    void closeDown();
};

// --- the event rules (event_rules.cpp)

// Hands one item of the thread's queue to the window whose loop runs; items for any
// other window lapse.
void processItem(Runtime::Impl& rt, WindowModel& loop, Item& item);
// The control the focus has arrived at gets Selected, unless the focus has moved on.
void flushSelected(Runtime::Impl& rt, WindowModel& w);
// At the start of a loop, a window without focus gives it to its first control, in
// creation order, that can take it.
void giveFirstFocus(Runtime::Impl& rt, WindowModel& w);

// --- the model's rules (window.cpp)

// Only the thread that created a window may call it (window.h): checked in debug builds.
void expectOwnThread(const WindowModel& w);

// Not hidden, not disabled (itself or an enclosing option or group), and a kind that
// takes the focus (takesFocus, input_rules.h).
bool canTakeFocus(const WindowModel& w, int index);
// A radio's number (1..n) among the radios of its option, in creation order; 0 for a radio
// outside any option.
int radioNumber(const WindowModel& w, int radio);
// The button of a window whose only way out it is (no close box, and no other button), or
// -1. Its close box, should a window manager draw one all the same, Alt+F4 and Esc act as
// that button, so that no learner is left stuck in front of it.
int soleWayOut(const WindowModel& w);

// The runtime of the calling program thread.
Runtime::Impl& currentImpl();

}  // namespace tornavik::rt
