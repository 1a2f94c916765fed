/*
 * Implements Mutex and CondVar by handing the address of each object's single pointer-sized member
 * to the Win32 calls.
 */
#include <windows.h>

#include "runtime/os/sync.h"

namespace tornavik::rt::os {

static_assert(sizeof(SRWLOCK) == sizeof(void*) && sizeof(CONDITION_VARIABLE) == sizeof(void*));

void Mutex::lock() { AcquireSRWLockExclusive(static_cast<PSRWLOCK>(native())); }
bool Mutex::try_lock() { return TryAcquireSRWLockExclusive(static_cast<PSRWLOCK>(native())) != 0; }
void Mutex::unlock() { ReleaseSRWLockExclusive(static_cast<PSRWLOCK>(native())); }

void CondVar::notify_one() { WakeConditionVariable(reinterpret_cast<PCONDITION_VARIABLE>(&cv_)); }
void CondVar::notify_all() {
    WakeAllConditionVariable(reinterpret_cast<PCONDITION_VARIABLE>(&cv_));
}

// The caller must hold the lock. The final 0 means exclusive mode; the lock is reacquired before
// returning, even after a timeout.
void CondVar::waitMs(std::unique_lock<Mutex>& lock, unsigned long ms) {
    SleepConditionVariableSRW(reinterpret_cast<PCONDITION_VARIABLE>(&cv_),
                              static_cast<PSRWLOCK>(lock.mutex()->native()), ms, 0);
}

}  // namespace tornavik::rt::os
