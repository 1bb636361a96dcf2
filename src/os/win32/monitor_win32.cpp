// The monitor on the system's own slim lock and condition variable.
#include <windows.h>

#include "os/monitor.hpp"

namespace tailrun::os {

struct Monitor::State {
  SRWLOCK lock = SRWLOCK_INIT;
  CONDITION_VARIABLE condition = CONDITION_VARIABLE_INIT;
};

uint64_t current_thread_id() { return GetCurrentThreadId(); }

// The state is allocated once per monitor and freed in the destructor.
Monitor::Monitor() : state_(new State) {}
Monitor::~Monitor() { delete state_; }
// The SRW lock is not recursive, so a thread must not lock the same monitor twice.
void Monitor::lock() { AcquireSRWLockExclusive(&state_->lock); }
void Monitor::unlock() { ReleaseSRWLockExclusive(&state_->lock); }
// The caller must hold the lock; it is released while the thread sleeps and taken again before the
// call returns. Wakeups can be spurious, so callers recheck their condition.
void Monitor::wait() { SleepConditionVariableSRW(&state_->condition, &state_->lock, INFINITE, 0); }
void Monitor::notify_all() { WakeAllConditionVariable(&state_->condition); }

}  // namespace tailrun::os
