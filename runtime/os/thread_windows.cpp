// Threads on Windows. _beginthreadex rather than CreateThread, so the C runtime sets up
// its own per-thread state for the thread.
#include <process.h>
#include <windows.h>

#include <cstdint>

#include "runtime/os/thread.h"

namespace tornavik::rt::os {

struct Thread {
    HANDLE handle = nullptr;
    void (*entry)(void*) = nullptr;
    void* arg = nullptr;
};

namespace {

unsigned __stdcall trampoline(void* p) {
    auto* t = static_cast<Thread*>(p);
    t->entry(t->arg);
    return 0;
}

}  // namespace

Thread* startThread(void (*entry)(void*), void* arg, std::size_t stackBytes) {
    if (stackBytes > 0xffffffffu) return nullptr;  // _beginthreadex takes 32 bits
    auto* t = new Thread{nullptr, entry, arg};
    // The size reserves the stack's address space; pages are committed as it grows.
    const std::uintptr_t h = _beginthreadex(nullptr, static_cast<unsigned>(stackBytes), trampoline,
                                            t, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    if (h == 0) {
        delete t;
        return nullptr;
    }
    t->handle = reinterpret_cast<HANDLE>(h);
    return t;
}

void join(Thread* thread) {
    WaitForSingleObject(thread->handle, INFINITE);
    CloseHandle(thread->handle);
    delete thread;
}

StackRange currentStack() {
    // The whole reserved region, not only the pages committed so far.
    ULONG_PTR low = 0;
    ULONG_PTR high = 0;
    GetCurrentThreadStackLimits(&low, &high);
    return {reinterpret_cast<const char*>(low), reinterpret_cast<const char*>(high)};
}

}  // namespace tornavik::rt::os
