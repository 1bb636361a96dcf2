/*
 * A recursive lock kept as an owner thread and a depth under a monitor; release_all and reacquire
 * let a thread drop every level it holds and later restore the same count.
 */
#include "native/runtime_lock.hpp"

namespace tailrun {

void RuntimeLock::acquire() {
  const uint64_t me = os::current_thread_id();
  monitor_.lock();
  if (depth_ > 0 && owner_ == me) {
    ++depth_;
  } else {
    while (depth_ != 0) monitor_.wait();
    owner_ = me;
    depth_ = 1;
  }
  monitor_.unlock();
}

void RuntimeLock::release() {
  monitor_.lock();
  // A release by a thread that does not hold the lock changes nothing.
  const bool freed = depth_ > 0 && owner_ == os::current_thread_id() && --depth_ == 0;
  if (freed) owner_ = 0;
  monitor_.unlock();
  if (freed) monitor_.notify_all();
}

int RuntimeLock::release_all() {
  monitor_.lock();
  int depth = 0;
  if (depth_ > 0 && owner_ == os::current_thread_id()) {
    depth = depth_;
    depth_ = 0;
    owner_ = 0;
  }
  monitor_.unlock();
  if (depth > 0) monitor_.notify_all();
  return depth;
}

void RuntimeLock::reacquire(int depth) {
  if (depth <= 0) return;
  acquire();
  monitor_.lock();
  // acquire set the depth to 1, so a saved depth of 3 comes back as 1 + 2 = 3.
  depth_ += depth - 1;
  monitor_.unlock();
}

RuntimeLock& runtime_lock() {
  static RuntimeLock* lock = new RuntimeLock;  // never destroyed: library threads may outlive main
  return *lock;
}

}  // namespace tailrun
