#include "native/runtime_lock.hpp"

namespace tailrun {

void RuntimeLock::acquire() {
  const std::thread::id me = std::this_thread::get_id();
  std::unique_lock<std::mutex> guard(mutex_);
  if (depth_ > 0 && owner_ == me) {
    ++depth_;
    return;
  }
  free_.wait(guard, [this] { return depth_ == 0; });
  owner_ = me;
  depth_ = 1;
}

void RuntimeLock::release() {
  std::unique_lock<std::mutex> guard(mutex_);
  if (depth_ == 0 || owner_ != std::this_thread::get_id()) return;
  if (--depth_ == 0) {
    owner_ = std::thread::id();
    guard.unlock();
    free_.notify_all();
  }
}

int RuntimeLock::release_all() {
  std::unique_lock<std::mutex> guard(mutex_);
  if (depth_ == 0 || owner_ != std::this_thread::get_id()) return 0;
  const int depth = depth_;
  depth_ = 0;
  owner_ = std::thread::id();
  guard.unlock();
  free_.notify_all();
  return depth;
}

void RuntimeLock::reacquire(int depth) {
  if (depth <= 0) return;
  acquire();
  std::lock_guard<std::mutex> guard(mutex_);
  depth_ += depth - 1;
}

RuntimeLock& runtime_lock() {
  static RuntimeLock* lock = new RuntimeLock;  // never destroyed: library threads may outlive main
  return *lock;
}

}  // namespace tailrun
