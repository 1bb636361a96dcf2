// A mutex with one condition, and the calling thread's identity, that work on
// any thread, also on threads a library created and the runtime never saw
// start: on Windows the C++ library's thread support would give such threads
// an identity of its own making and, in our measurements, later failed to
// start threads at all.
#pragma once

#include <cstdint>

namespace tailrun::os {

// The system's identity of the calling thread; never 0.
uint64_t current_thread_id();

class Monitor {
 public:
  Monitor();
  ~Monitor();
  Monitor(const Monitor&) = delete;
  Monitor& operator=(const Monitor&) = delete;

  void lock();
  void unlock();
  // Held on entry and on return; given up while waiting for notify_all.
  void wait();
  void notify_all();

 private:
  struct State;
  State* state_;
};

}  // namespace tailrun::os
