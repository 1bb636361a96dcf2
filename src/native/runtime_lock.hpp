// The runtime-wide lock. Program code runs only while it is held. The runtime
// thread holds it from the start and gives it up only while it is inside a
// library call (or waiting for platform messages), so a callback that a
// library makes from another thread runs program code only then, never at
// the same time as the runtime thread. Callbacks on the runtime's own thread
// take it again at once. The lock is recursive and lives for the process.
#pragma once

#include <cstdint>

#include "os/monitor.hpp"

namespace tailrun {

class RuntimeLock {
 public:
  void acquire();
  void release();
  // Releases every level the calling thread holds; returns how many. Zero
  // when the thread does not hold the lock.
  int release_all();
  void reacquire(int depth);

 private:
  os::Monitor monitor_;
  uint64_t owner_ = 0;  // the holder's thread identity, while depth_ > 0
  int depth_ = 0;
};

RuntimeLock& runtime_lock();

// Held for the life of the object.
class RuntimeLockHold {
 public:
  RuntimeLockHold() { runtime_lock().acquire(); }
  ~RuntimeLockHold() { runtime_lock().release(); }
  RuntimeLockHold(const RuntimeLockHold&) = delete;
  RuntimeLockHold& operator=(const RuntimeLockHold&) = delete;
};

// Given up for the life of the object: around a library call, or a wait for
// platform messages, during which callbacks from other threads may run.
class RuntimeLockRelease {
 public:
  RuntimeLockRelease() : depth_(runtime_lock().release_all()) {}
  ~RuntimeLockRelease() { runtime_lock().reacquire(depth_); }
  RuntimeLockRelease(const RuntimeLockRelease&) = delete;
  RuntimeLockRelease& operator=(const RuntimeLockRelease&) = delete;

 private:
  int depth_;
};

}  // namespace tailrun
