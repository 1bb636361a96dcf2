// The monitor on the threads library's mutex and condition variable.
#include <pthread.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "os/monitor.hpp"

namespace tailrun::os {

// Statically initialised mutex and condition variable, held behind a pointer that the destructor
// deletes.
struct Monitor::State {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t condition = PTHREAD_COND_INITIALIZER;
};

// The kernel's thread id, not the pthread_t value.
uint64_t current_thread_id() { return static_cast<uint64_t>(syscall(SYS_gettid)); }

Monitor::Monitor() : state_(new State) {}
Monitor::~Monitor() {
  pthread_cond_destroy(&state_->condition);
  pthread_mutex_destroy(&state_->mutex);
  delete state_;
}
void Monitor::lock() { pthread_mutex_lock(&state_->mutex); }
void Monitor::unlock() { pthread_mutex_unlock(&state_->mutex); }
// The caller must hold the lock; the wait may wake without a notify, so callers re-check their
// condition.
void Monitor::wait() { pthread_cond_wait(&state_->condition, &state_->mutex); }
void Monitor::notify_all() { pthread_cond_broadcast(&state_->condition); }

}  // namespace tailrun::os
