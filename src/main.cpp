// The runtime's entry point: runs the program appended to this executable.
#include "os/os.hpp"
#include "runtime/startup.hpp"
#if defined(_WIN32)
#include "events/runtime_guard.hpp"
#endif

int main(int argc, char** argv) {
#if defined(_WIN32)
  // Message boxes and dialogs wait with the lock given up even in a program
  // that never makes a form.
  tailrun::guard_windows_with_runtime_lock();
#endif
  return tailrun::os::run_on_large_stack([&] { return tailrun::run_process(argc, argv); });
}
