// The runtime-wide state of event delivery: the last mouse position given to
// a handler and the re-entry guards of mouse and drawing events.
#pragma once

#include <cstdint>

namespace tailrun {

struct EventState {
  int32_t last_mouse_x = 0;
  int32_t last_mouse_y = 0;
  bool mouse_busy = false;  // a mouse-move or resize handler runs
  bool draw_busy = false;   // a combo box drawing handler runs
};

}  // namespace tailrun
