/*
 * Adapts the runtime lock to the ui layer's guard interface through one static object, so
 * installing it again points at the same guard.
 */
#include "events/runtime_guard.hpp"
#include "native/runtime_lock.hpp"
#include "ui/guard.hpp"

namespace tailrun {

namespace {

class RuntimeGuard final : public ui::Guard {
 public:
  void enter() override { runtime_lock().acquire(); }
  void leave() override { runtime_lock().release(); }
  // Gives up every level held and returns the depth that reacquire later restores.
  int release() override { return runtime_lock().release_all(); }
  void reacquire(int depth) override { runtime_lock().reacquire(depth); }
};

RuntimeGuard g_guard;

}  // namespace

void guard_windows_with_runtime_lock() { ui::set_guard(&g_guard); }

}  // namespace tailrun
