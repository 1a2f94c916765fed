// Threads on POSIX systems with the GNU extension that reports a thread's own stack.
#include <pthread.h>
#include <unistd.h>

#include "runtime/os/thread.h"

namespace tornavik::rt::os {

struct Thread {
    pthread_t id{};
    void (*entry)(void*) = nullptr;
    void* arg = nullptr;
};

namespace {

void* trampoline(void* p) {
    auto* t = static_cast<Thread*>(p);
    t->entry(t->arg);
    return nullptr;
}

}  // namespace

Thread* startThread(void (*entry)(void*), void* arg, std::size_t stackBytes) {
    // Lives on the heap because the new thread reads entry and arg from it after this function may
    // have returned.
    auto* t = new Thread{{}, entry, arg};
    // The stack size must be a whole number of pages.
    const long page = sysconf(_SC_PAGESIZE);
    if (page > 0) {
        const auto p = static_cast<std::size_t>(page);
        // Rounds up: with pages of 4096 bytes, 100000 becomes 25 pages, or 102400.
        stackBytes = (stackBytes + p - 1) / p * p;
    }
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, stackBytes);
    // The new thread may run before its id is stored here, so the trampoline uses only entry and
    // arg.
    const int rc = pthread_create(&t->id, &attr, trampoline, t);
    pthread_attr_destroy(&attr);
    if (rc != 0) {
        delete t;
        return nullptr;
    }
    return t;
}

// The record is freed only once the thread has ended, so a Thread can be joined once.
void join(Thread* thread) {
    pthread_join(thread->id, nullptr);
    delete thread;
}

// If either query fails, both ends stay null, which is the empty range.
StackRange currentStack() {
    StackRange range;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return range;
    void* low = nullptr;
    std::size_t size = 0;
    if (pthread_attr_getstack(&attr, &low, &size) == 0) {
        range.low = static_cast<const char*>(low);
        range.high = range.low + size;
    }
    pthread_attr_destroy(&attr);
    return range;
}

}  // namespace tornavik::rt::os
