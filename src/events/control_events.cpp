/*
 * Runs the program's handlers for control events: numbers and the sender go into numbered argument
 * slots of a HandlerCall, which is then run. A handler of 0 means none is set, and nothing runs.
 * The shared event state holds the last mouse position and a busy flag. The flag is set while a
 * mouse-move handler runs, and during that time further moves and mouse-downs are dropped.
 */
#include "events/control_events.hpp"

#include "events/dispatch.hpp"
#include "objects/object_model.hpp"

namespace tailrun {

namespace {

void run_mouse_button(Runtime& rt, int32_t handler, int button, int x, int y, int shift,
                      EventSender sender) {
  // The sender always takes the slot after the numbers.
  HandlerCall call(rt, handler);
  call.number(0, button);
  call.number(1, x);
  call.number(2, y);
  call.number(3, shift);
  call.sender(4, sender.kind, sender.tag);
  call.run();
}

}  // namespace

void run_notify_event(Runtime& rt, int32_t handler, EventSender sender) {
  if (handler == 0) return;
  HandlerCall call(rt, handler);
  call.sender(0, sender.kind, sender.tag);
  call.run();
}

void run_key_event(Runtime& rt, int32_t handler, int key, int shift, EventSender sender) {
  if (handler == 0) return;
  HandlerCall call(rt, handler);
  call.number(0, key);
  call.number(1, shift);
  call.sender(2, sender.kind, sender.tag);
  call.run();
}

void run_key_press_event(Runtime& rt, int32_t handler, int character, EventSender sender) {
  if (handler == 0) return;
  HandlerCall call(rt, handler);
  call.number(0, character);
  call.sender(1, sender.kind, sender.tag);
  call.run();
}

void run_mouse_down_event(Runtime& rt, int32_t handler, int button, int x, int y, int shift,
                          EventSender sender) {
  if (event_state(rt).mouse_busy || handler == 0) return;
  // Skipped while a move handler is running; unlike up and move, a mouse-down does not record the
  // position.
  run_mouse_button(rt, handler, button, x, y, shift, sender);
}

void run_mouse_up_event(Runtime& rt, int32_t handler, int button, int x, int y, int shift,
                        EventSender sender) {
  if (handler == 0) return;
  // A mouse-up is not held back by the busy flag, and it stores its position before its handler
  // runs.
  EventState& s = event_state(rt);
  s.last_mouse_x = x;
  s.last_mouse_y = y;
  run_mouse_button(rt, handler, button, x, y, shift, sender);
}

void run_mouse_move_event(Runtime& rt, int32_t handler, int x, int y, int shift,
                          EventSender sender) {
  // The position is recorded before any test, so it stays current even when no handler runs.
  EventState& s = event_state(rt);
  s.last_mouse_x = x;
  s.last_mouse_y = y;
  if (s.mouse_busy || handler == 0) return;
  s.mouse_busy = true;
  {
    // The call lives in its own block, so it is destroyed before the flag is cleared.
    HandlerCall call(rt, handler);
    call.number(0, x);
    call.number(1, y);
    call.number(2, shift);
    call.sender(3, sender.kind, sender.tag);
    call.run();
  }
  s.mouse_busy = false;  // also after an error in the handler
}

}  // namespace tailrun
