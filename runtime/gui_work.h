// The program threads' work for a windowing system's GUI thread, in the order it was
// posted. A run of work takes one wake-up of the GUI thread (a key's update and what a
// screen reader hears of it): `post` says when the GUI thread is to be woken, which is when
// the queue was empty, and `drain` runs all that has come by then.
//
// post and quiet: any thread; drain: the GUI thread only.
#pragma once

#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <utility>

namespace tornavik::rt {

class GuiWork {
  public:
    // Queues `work`; true when the GUI thread is to be woken to drain.
    bool post(std::function<void()> work) {
        pending_.fetch_add(1);
        std::lock_guard lock(mutex_);
        const bool wake = queue_.empty();
        queue_.push_back(std::move(work));
        return wake;
    }
    void drain() {
        std::deque<std::function<void()>> work;
        {
            std::lock_guard lock(mutex_);
            work.swap(queue_);
        }
        for (auto& w : work) {
            w();
            pending_.fetch_sub(1);
        }
    }
    // Everything posted has run.
    bool quiet() const { return pending_.load() == 0; }

  private:
    std::atomic<int> pending_{0};  // posted work not yet done
    std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
};

}  // namespace tornavik::rt
