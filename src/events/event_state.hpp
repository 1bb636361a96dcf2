// The runtime-wide state of event delivery: the last mouse position given to
// a handler, the re-entry guards of mouse and drawing events, the hooked
// windows and the socket notifications the runtime registered.
#pragma once

#include <cstdint>

#include "events/notification_filter.hpp"
#include "events/window_hook.hpp"

namespace tailrun {

struct EventState {
  int32_t last_mouse_x = 0;
  int32_t last_mouse_y = 0;
  bool mouse_busy = false;  // a mouse-move or resize handler runs
  bool draw_busy = false;   // a combo box drawing handler runs
  NotificationFilter notifications;
  // After the filter, which the hooks read: the hooks are undone first.
  WindowHooks hooks;
};

}  // namespace tailrun
