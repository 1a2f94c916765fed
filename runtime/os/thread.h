// The operating system's threads, as the runtime uses them: start one with a stack of at
// least a given size, wait for it to end, and tell the running thread's stack apart from
// other memory. One file per system implements this; nothing else in the runtime calls
// the system's thread functions.
#pragma once

#include <cstddef>

namespace tornavik::rt::os {

struct Thread;  // the system's handle, owned until join()

// Runs entry(arg) on a new thread whose stack holds at least stackBytes. Null when the
// system refuses; entry then never runs.
Thread* startThread(void (*entry)(void*), void* arg, std::size_t stackBytes);

// Waits until the thread has ended and releases its handle.
void join(Thread* thread);

// The calling thread's whole stack, [low, high): memory that no other thread's locals
// occupy. Empty where the system cannot say.
struct StackRange {
    const char* low = nullptr;
    const char* high = nullptr;
};
StackRange currentStack();

}  // namespace tornavik::rt::os
