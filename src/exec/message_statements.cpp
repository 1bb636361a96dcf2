// The statements on the platform's messages: processing the pending ones, and
// removing, sending and posting window messages.
#include "eval/evaluator.hpp"
#include "exec/handlers.hpp"
#include "image/outside_access.hpp"
#include "os/system.hpp"

namespace tailrun {

Flow stmt_process_messages(Runtime& rt) {
  require_outside_access(rt, "process messages");
  os::process_messages();
  return Flow::Next;
}

Flow stmt_discard_message(Runtime& rt) {
  const int32_t window = eval_trunc(rt);
  const int32_t message = eval_trunc(rt);
  require_outside_access(rt, "window message");
  os::discard_window_message(window, message);
  return Flow::Next;
}

namespace {

// Window, message and the two parameters.
template <void (*deliver)(int32_t, int32_t, int32_t, int32_t)>
Flow window_message(Runtime& rt) {
  const int32_t window = eval_trunc(rt);
  const int32_t message = eval_trunc(rt);
  const int32_t w = eval_trunc(rt);
  const int32_t l = eval_trunc(rt);
  require_outside_access(rt, "window message");
  deliver(window, message, w, l);
  return Flow::Next;
}

}  // namespace

Flow stmt_send_message(Runtime& rt) { return window_message<os::send_window_message>(rt); }

Flow stmt_post_message(Runtime& rt) { return window_message<os::post_window_message>(rt); }

}  // namespace tailrun
