// The events that forms, controls and containers share, as handler calls:
// the event's own values in the first numeric slots, the sender after them.
// A handler position of 0 runs nothing. Mouse events keep the runtime's last
// mouse position and drop a button press while a mouse-move handler runs.
#pragma once

#include <cstdint>

#include "runtime/runtime.hpp"

namespace tailrun {

struct EventSender {
  uint8_t kind;
  int32_t tag;
};

void run_notify_event(Runtime& rt, int32_t handler, EventSender sender);
void run_key_event(Runtime& rt, int32_t handler, int key, int shift, EventSender sender);
void run_key_press_event(Runtime& rt, int32_t handler, int character, EventSender sender);
void run_mouse_down_event(Runtime& rt, int32_t handler, int button, int x, int y, int shift,
                          EventSender sender);
void run_mouse_up_event(Runtime& rt, int32_t handler, int button, int x, int y, int shift,
                        EventSender sender);
void run_mouse_move_event(Runtime& rt, int32_t handler, int x, int y, int shift,
                          EventSender sender);

}  // namespace tailrun
