/*
 * Holds the runtime lock for the Native's whole lifetime, and detaches the trampolines before
 * giving it up.
 */
#include "native/native.hpp"

#include "native/callbacks.hpp"
#include "native/runtime_lock.hpp"
#include "os/native.hpp"

namespace tailrun {

Native::Native() : float_control(os::float_control()) { runtime_lock().acquire(); }

Native::~Native() {
  detach_callbacks(*this);
  runtime_lock().release();
}

}  // namespace tailrun
