// The locks and condition variables of the runtime's queues and its program lock. On
// Windows they are the system's own slim locks and condition variables: the C runtime's
// threads library builds its condition variables on kernel semaphores, and under Wine every
// wait and every wake of those is a round trip to the Wine server, two of them for each
// key a learner presses. Elsewhere they are the standard ones.
//
// Thread rule: as for the standard types; a lock is released by the thread that took it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tornavik::rt::os {

#ifdef _WIN32

class Mutex {
  public:
    Mutex() = default;
    Mutex(const Mutex&) = delete;
    Mutex& operator=(const Mutex&) = delete;
    void lock();
    bool try_lock();
    void unlock();
    void* native() { return &lock_; }

  private:
    void* lock_ = nullptr;  // an SRWLOCK, whose initial state is all zero
};

class CondVar {
  public:
    CondVar() = default;
    CondVar(const CondVar&) = delete;
    CondVar& operator=(const CondVar&) = delete;
    void notify_one();
    void notify_all();
    void wait(std::unique_lock<Mutex>& lock) { waitMs(lock, kForever); }
    template <class Predicate>
    void wait(std::unique_lock<Mutex>& lock, Predicate done) {
        while (!done())
            wait(lock);
    }
    template <class Clock, class Duration>
    std::cv_status wait_until(std::unique_lock<Mutex>& lock,
                              const std::chrono::time_point<Clock, Duration>& deadline) {
        const auto left = deadline - Clock::now();
        if (left <= Duration::zero()) return std::cv_status::timeout;
        const auto ms = std::chrono::ceil<std::chrono::milliseconds>(left).count();
        waitMs(lock, ms >= kForever ? kForever - 1 : static_cast<unsigned long>(ms));
        return Clock::now() >= deadline ? std::cv_status::timeout : std::cv_status::no_timeout;
    }
    template <class Rep, class Period, class Predicate>
    bool wait_for(std::unique_lock<Mutex>& lock, const std::chrono::duration<Rep, Period>& time,
                  Predicate done) {
        const auto deadline = std::chrono::steady_clock::now() + time;
        while (!done()) {
            if (wait_until(lock, deadline) == std::cv_status::timeout) return done();
        }
        return true;
    }

  private:
    static constexpr unsigned long kForever = 0xffffffffUL;
    void waitMs(std::unique_lock<Mutex>& lock, unsigned long ms);
    void* cv_ = nullptr;  // a CONDITION_VARIABLE, whose initial state is all zero
};

#else

using Mutex = std::mutex;
using CondVar = std::condition_variable;

#endif

}  // namespace tornavik::rt::os
