// The runtime's clock and every window's timer. A timer ticks at each multiple of its
// period after it was set; a window that is disabled lets its ticks pass. The real clock
// and the manual one of tests count ticks by the same rule: ticks missed while the thread
// was busy, or while the clock moved on by several periods, give one Timer event.
#include <algorithm>

#include "runtime/runtime_impl.h"

namespace tornavik::rt {

long long Runtime::Impl::now() const {
    if (options.manualClock) return manualNow;
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now() - started).count() / 10;
}

void Runtime::Impl::queueDueTick(WindowModel& w, long long time) {
    if (w.timerPeriod <= 0 || w.nextTick > time) return;
    w.nextTick += (time - w.nextTick) / w.timerPeriod * w.timerPeriod + w.timerPeriod;
    if (w.enabled()) push(*w.thread, Item{Item::Kind::Timer, w.id, {}, EventCode::Timer});
}

void Window::setTimer(int hundredths) {
    expectOwnThread(*model_);
    WindowModel& w = *model_;
    std::lock_guard q(w.rt->queueMutex);
    w.timerPeriod = std::max(hundredths, 0);
    w.nextTick = w.rt->now() + w.timerPeriod;
    w.thread->wake.notify_one();  // a waiting thread recomputes its deadline
}

long long Runtime::now() const {
    std::lock_guard q(impl_->queueMutex);
    return impl_->now();
}

std::optional<long long> Runtime::nextTimerTick() const {
    std::lock_guard q(impl_->queueMutex);
    std::optional<long long> due;
    for (auto& w : impl_->openWindows) {
        if (w->timerPeriod > 0) due = due ? std::min(*due, w->nextTick) : w->nextTick;
    }
    return due;
}

void Runtime::advanceClockTo(long long time) {
    Impl& m = *impl_;
    std::lock_guard q(m.queueMutex);
    if (!m.options.manualClock || time < m.manualNow) return;
    m.manualNow = time;
    for (auto& w : m.openWindows)
        m.queueDueTick(*w, time);
}

}  // namespace tornavik::rt
