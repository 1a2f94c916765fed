/*
 * Runs the program's threads so that one at a time executes program code, feeds each from its own
 * queue, and ends the run. A procedure holds programLock from its start in threadMain; nextItem
 * gives it up to wait, and print gives it up during the dialog. Inputs and posted events reach a
 * thread through push under queueMutex, which also guards thread states and the end flags. A
 * thread may take queueMutex while holding programLock, but must release it before waiting for
 * programLock. A run ends through terminating, which makes nextItem throw ProgramEnd, or through
 * MAIN returning; waitForEnd then joins what is left.
 */
#include "runtime/runtime.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "runtime/os/thread.h"
#include "runtime/runtime_impl.h"

namespace tornavik::rt {
namespace {

// Both are set at the top of threadMain and stay null on threads the runtime did not start;
// currentImpl and currentThread rely on that.
thread_local Runtime::Impl* tCurrentImpl = nullptr;
thread_local ThreadRec* tCurrentThread = nullptr;

// Tiny stacks crash C++ and sanitizer runtimes; the requested size is only a minimum.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr std::size_t kStackFloor = 8u << 20;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr std::size_t kStackFloor = 8u << 20;
#else
constexpr std::size_t kStackFloor = 1u << 20;
#endif
#else
constexpr std::size_t kStackFloor = 1u << 20;
#endif
constexpr std::size_t kStackMinimum = 20000;

struct StartArgs {
    Runtime::Impl* impl;
    ThreadRec* thread;
};

// The new thread owns the StartArgs: it copies both pointers out and frees the block before the
// procedure runs.
void threadEntry(void* p) {
    auto* args = static_cast<StartArgs*>(p);
    Runtime::Impl* impl = args->impl;
    ThreadRec* thread = args->thread;
    delete args;
    impl->threadMain(*thread);
}

}  // namespace

Runtime::Impl& currentImpl() {
    if (tCurrentImpl == nullptr) {
        std::fputs("runtime: program call outside a program thread\n", stderr);
        std::abort();
    }
    return *tCurrentImpl;
}

Runtime::Impl::Impl(WindowingSystem& w, RuntimeOptions o)
    : ws(w), options(o), rng(o.seed) {
    // At least one slot, so that the main thread has a place even with a threadCapacity of 0.
    threads.resize(std::max<std::size_t>(options.threadCapacity, 1));
}

ThreadRec* Runtime::Impl::callingThread() const { return tCurrentThread; }

// Reads the thread's state, so the caller holds queueMutex. Number 1 is slot 0; a number out of
// range, an empty slot and a finished thread all give null.
ThreadRec* Runtime::Impl::threadByNumber(int number) {
    if (number < 1 || number > static_cast<int>(threads.size())) return nullptr;
    ThreadRec* t = threads[static_cast<std::size_t>(number - 1)].get();
    return (t != nullptr && t->state != ThreadRec::State::Finished) ? t : nullptr;
}

int Runtime::Impl::start(Procedure procedure, std::size_t stackBytes) {
    std::unique_lock q(queueMutex);
    if (terminating || closingDown || ended) return 0;
    std::size_t slot = threads.size();
    for (std::size_t i = 0; i < threads.size(); ++i) {
        if (!threads[i] || threads[i]->state == ThreadRec::State::Finished) {
            slot = i;
            break;
        }
    }
    if (slot == threads.size()) return 0;
    if (threads[slot] && threads[slot]->started) {
        // The old thread has finished its work; joining it is immediate.
        os::Thread* old = threads[slot]->handle;
        q.unlock();
        os::join(old);
        q.lock();
    }
    auto rec = std::make_unique<ThreadRec>();
    rec->number = static_cast<int>(slot) + 1;
    rec->procedure = procedure;
    ThreadRec* t = rec.get();
    threads[slot] = std::move(rec);

    // The largest of the three wins: startMain asks for 0 bytes and gets 1,048,576 in a build
    // without sanitizers, while a request for 2 MiB stays as it is.
    const std::size_t stack = std::max({stackBytes, kStackMinimum, kStackFloor});
    auto* args = new StartArgs{this, t};
    ++liveThreads;
    // queueMutex stays held until start returns, so the new thread cannot get to its Finished
    // bookkeeping before handle and started are set.
    t->handle = os::startThread(threadEntry, args, stack);
    if (t->handle == nullptr) {
        // No thread took the arguments over, so they are freed here, and the count and slot go
        // back to what they were.
        delete args;
        --liveThreads;
        threads[slot].reset();
        return 0;
    }
    t->started = true;
    return t->number;
}

// The sender already marks the thread Running, so it counts as busy from the moment the item is
// queued, not from when it wakes.
void Runtime::Impl::push(ThreadRec& thread, Item item) {
    thread.queue.push_back(std::move(item));
    if (thread.state == ThreadRec::State::Waiting) thread.state = ThreadRec::State::Running;
    thread.wake.notify_one();
}

void Runtime::Impl::post(ThreadRec& thread, Item item) {
    std::lock_guard q(queueMutex);
    if (thread.state == ThreadRec::State::Finished) return;
    push(thread, std::move(item));
}

// The caller holds programLock and holds it again on the way out, whether an item is returned or
// ProgramEnd is thrown. If an item is already queued, the lock is not given up at all.
Item Runtime::Impl::nextItem(ThreadRec& thread) {
    bool holdingLock = true;
    std::unique_lock q(queueMutex);
    for (;;) {
        // Tested before the queue: once the run is ending, items still queued are not handed out.
        if (terminating) {
            // queueMutex goes first: a thread inside fail holds programLock while it asks for
            // queueMutex, and the opposite order here could deadlock the two.
            q.unlock();
            if (!holdingLock) programLock.lock();
            throw ProgramEnd{};
        }
        if (!thread.queue.empty()) {
            Item item = std::move(thread.queue.front());
            thread.queue.pop_front();
            q.unlock();
            if (!holdingLock) programLock.lock();
            return item;
        }
        // Timers of the real clock: the earliest tick of this thread's windows.
        std::optional<long long> due;
        if (!options.manualClock) {
            const long long t = now();
            for (auto& w : thread.windows) {
                if (w->timerPeriod <= 0) continue;
                queueDueTick(*w, t);
                due = due ? std::min(*due, w->nextTick) : w->nextTick;
            }
            if (!thread.queue.empty()) continue;
        }
        if (holdingLock) {
            programLock.unlock();
            holdingLock = false;
        }
        thread.state = ThreadRec::State::Waiting;
        changed.notify_all();
        if (const auto inputs = takeCaughtUp()) {
            // The windowing system is called without queueMutex because input() takes it.
            q.unlock();
            ws.caughtUp(*inputs);
            q.lock();
            // An item or the end of the run may have come while the mutex was free. Its notify
            // found nobody waiting, so going straight to the wait could sleep through it.
            if (terminating || !thread.queue.empty()) {
                thread.state = ThreadRec::State::Running;
                continue;
            }
        }
        if (due) {
            // Ticks count hundredths of a second: a tick at 250 is due 2500 ms after the start of
            // the run.
            const auto deadline = started + std::chrono::milliseconds(*due * 10);
            // There is no predicate: a new item, the deadline, the end of the run and a spurious
            // wakeup all go back to the top of the loop, which checks everything again.
            thread.wake.wait_until(q, deadline);
        } else {
            thread.wake.wait(q);
        }
        thread.state = ThreadRec::State::Running;
    }
}

// The first failure sets the exit code to 2 and is the one reported; a later one has its text
// cleared and just unwinds its thread. The wakeups bring waiting threads to the terminating test
// in nextItem.
void Runtime::Impl::fail(std::string text) {
    {
        std::lock_guard q(queueMutex);
        if (!terminating) {
            terminating = true;
            fatalText = text;
            exitCode = 2;
            for (auto& t : threads) {
                if (t) t->wake.notify_all();
            }
            changed.notify_all();
        } else {
            text.clear();
        }
    }
    if (!text.empty()) ws.fatalError(text);
    throw ProgramEnd{};
}

void Runtime::Impl::threadMain(ThreadRec& thread) {
    tCurrentImpl = this;
    tCurrentThread = &thread;
    const os::StackRange stack = os::currentStack();
    thread.stackLow = stack.low;
    thread.stackHigh = stack.high;
    const bool isMain = thread.number == 1;
    {
        std::unique_lock lock(programLock);
        try {
            // Two levels, because fail itself throws ProgramEnd from the inner handlers and the
            // outer one must stop it at the thread's edge.
            try {
                thread.procedure();
            } catch (const ProgramEnd&) {
                // Without this handler the catch-all below would report an orderly end as an
                // unexpected error.
                throw;
            } catch (const std::exception& e) {
                fail(std::string("Unexpected error: ") + e.what());
            } catch (...) {
                fail("Unexpected error");
            }
        } catch (const ProgramEnd&) {
        }
        // Windows the procedure left open close with its thread.
        while (!thread.windows.empty()) closeWindow(*thread.windows.back());
    }
    // programLock is free by now, so the other threads can run to their end while MAIN waits for
    // them below.
    std::unique_lock q(queueMutex);
    thread.state = ThreadRec::State::Finished;
    thread.queue.clear();
    --liveThreads;
    changed.notify_all();
    // A closed window's thread may be the last that the learner's keys waited for.
    if (const auto inputs = takeCaughtUp()) {
        q.unlock();
        ws.caughtUp(*inputs);
        q.lock();
    }
    if (!isMain) return;
    // The program ends when MAIN has returned and every other thread has ended.
    changed.wait(q, [&] { return liveThreads == 0; });
    // A code stored by fail stays; a run without a failure ends with 0.
    if (!exitCode) exitCode = 0;
    ended = true;
    const int code = *exitCode;
    changed.notify_all();
    q.unlock();
    ws.programEnded(code);
}

// --- Runtime

Runtime::Runtime(WindowingSystem& windowing, RuntimeOptions options)
    : impl_(std::make_unique<Impl>(windowing, options)) {}

Runtime::~Runtime() {
    waitForEnd();
}

void Runtime::startMain(Procedure main) {
    // In a fresh table the main thread gets slot 0 and so number 1; 0 means that start failed.
    if (impl_->start(main, 0) != 1) {
        std::fputs("runtime: cannot start the main thread\n", stderr);
        std::abort();
    }
}

int Runtime::waitForEnd() {
    Impl& m = *impl_;
    std::unique_lock q(m.queueMutex);
    // This also holds in the short time between the last thread's count-down and ended being set;
    // the join below still waits for MAIN to finish.
    if (m.liveThreads == 0 && !m.ended) {
        // Never started, or already joined.
        if (!m.exitCode) m.exitCode = 0;
    } else {
        m.changed.wait(q, [&] { return m.ended; });
    }
    std::vector<os::Thread*> toJoin;
    for (auto& t : m.threads) {
        if (t && t->started) {
            toJoin.push_back(t->handle);
            // Cleared under the mutex, so that a second call, such as the destructor's after an
            // explicit waitForEnd, does not join the same handle again.
            t->started = false;
        }
    }
    q.unlock();
    // Joined without queueMutex, which a finishing thread may still need.
    for (os::Thread* h : toJoin) os::join(h);
    return *m.exitCode;
}

std::optional<int> Runtime::exitCode() const {
    std::lock_guard q(impl_->queueMutex);
    // fail stores its code early, but it is not given out until the run has ended.
    if (!impl_->ended) return std::nullopt;
    return impl_->exitCode;
}

bool holdsKeysBack(const Input& in) { return in.kind != Input::Kind::TextEdited; }

bool Runtime::Impl::everyThreadIdle() const {
    for (const auto& t : threads) {
        if (!t || t->state == ThreadRec::State::Finished) continue;
        if (t->state != ThreadRec::State::Waiting || !t->queue.empty()) return false;
    }
    return true;
}

// One report answers all inputs since the last one: three taken before the program is idle give a
// single call with the count raised by three. The count is a running total and is not reset.
std::optional<std::uint64_t> Runtime::Impl::takeCaughtUp() {
    if (!catchUpWanted || !everyThreadIdle()) return std::nullopt;
    catchUpWanted = false;
    return keyHoldingInputs;
}

void Runtime::input(WindowId window, Input in) {
    Impl& m = *impl_;
    std::optional<std::uint64_t> caught;
    {
        std::lock_guard q(m.queueMutex);
        // Counted before the window is looked up, so an input for a window without a route still
        // counts.
        if (holdsKeysBack(in)) {
            ++m.keyHoldingInputs;
            m.catchUpWanted = true;
        }
        const auto route = m.routes.find(window);
        if (route != m.routes.end()) {
            m.push(*route->second, Item{Item::Kind::Input, window, std::move(in), EventCode::None});
        } else {
            caught = m.takeCaughtUp();  // dropped: nothing to wait for, unless others run
        }
    }
    if (caught) m.ws.caughtUp(*caught);
}

bool Runtime::waitIdle(std::chrono::milliseconds timeout) {
    Impl& m = *impl_;
    std::unique_lock q(m.queueMutex);
    // Unlike everyThreadIdle, this needs at least one live thread or an ended run, so before
    // startMain it waits out the timeout and gives false.
    return m.changed.wait_for(q, timeout, [&] {
        if (m.ended) return true;
        bool alive = false;  // with every thread finished, the run is still ending
        for (auto& t : m.threads) {
            if (!t || t->state == ThreadRec::State::Finished) continue;
            alive = true;
            if (t->state != ThreadRec::State::Waiting || !t->queue.empty()) return false;
        }
        return alive;
    });
}

// Leaves exitCode and fatalText alone, so a run that had not failed ends with 0 and no message.
void Runtime::abandon() {
    {
        std::lock_guard q(impl_->queueMutex);
        if (!impl_->terminating) {
            impl_->terminating = true;
            for (auto& t : impl_->threads) {
                if (t) t->wake.notify_all();
            }
        }
    }
    waitForEnd();
}

std::size_t Runtime::threadCount() const {
    std::lock_guard q(impl_->queueMutex);
    return static_cast<std::size_t>(impl_->liveThreads);
}

// --- free functions for program code

int startThread(Procedure procedure, std::size_t stackBytes) {
    return currentImpl().start(procedure, stackBytes);
}

int currentThread() { return tCurrentThread != nullptr ? tCurrentThread->number : 0; }

void postEvent(EventCode code, int thread) {
    Runtime::Impl& m = currentImpl();
    std::lock_guard q(m.queueMutex);
    // 0 means the calling thread. The event goes to the window that thread opened last, and is
    // dropped if it has none open.
    ThreadRec* t = thread == 0 ? tCurrentThread : m.threadByNumber(thread);
    if (t == nullptr || t->windows.empty()) return;
    m.push(*t, Item{Item::Kind::Posted, t->windows.back()->id, {}, code});
}

int random(int low, int high) {
    // The distribution requires low <= high; random(6, 1) draws from 1 to 6.
    if (low > high) std::swap(low, high);
    std::uniform_int_distribution<int> dist(low, high);
    return dist(currentImpl().rng);
}

PrintResult print(const PrintDocument& document) {
    Runtime::Impl& rt = currentImpl();
    // The print dialog waits for the person; nothing of the program needs to wait for it.
    rt.programLock.unlock();
    PrintResult result = PrintResult::Failed;
    try {
        result = rt.ws.print(document);
    } catch (...) {
        // The lock must be held again before the exception leaves, since the caller goes on as
        // program code and threadMain's guard releases it later.
        rt.programLock.lock();
        throw;
    }
    rt.programLock.lock();
    return result;
}

void fatal(std::string_view text) { currentImpl().fail(std::string(text)); }

}  // namespace tornavik::rt
