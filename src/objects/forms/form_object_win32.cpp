/*
 * Connects a Windows form's events to the program's bound handlers. The constructor makes this
 * object the form's event sink, and each callback forwards to the handler position stored in
 * `handlers`, passing the form's kind and tag as the sender. A shared `closing` flag links closing
 * and resizing. on_close sets it when no close handler is bound or the handler's value is exactly
 * 2. on_resize then skips its handler once and clears the flag, and on_show clears it too.
 */
#include <cmath>

#include "events/control_events.hpp"
#include "events/dispatch.hpp"
#include "events/runtime_guard.hpp"
#include "objects/forms/form_object.hpp"

namespace tailrun {

namespace {

// A read-back number as a 32-bit value, without raising: out of range is 0.
int32_t truncated(double v) {
  const double t = std::trunc(v);
  // The range is checked after truncation, so 2147483647.9 keeps 2147483647, while NaN, infinities
  // and 3e9 give 0 and the cast is only reached in range.
  return std::isfinite(t) && t >= -2147483648.0 && t <= 2147483647.0 ? static_cast<int32_t>(t) : 0;
}

}  // namespace

FormObject::FormObject(Runtime& rt) : Object(30), rt_(rt) {
  guard_windows_with_runtime_lock();
  form.set_events(this);
}

ui::Canvas& FormObject::canvas() {
  ui::Canvas& c = form.canvas();
  // The font handle is narrowed to 32 bits, then sign-extended back to pointer width before it
  // becomes an HFONT.
  c.set_font(reinterpret_cast<HFONT>(static_cast<intptr_t>(static_cast<int32_t>(font.handle()))));
  return c;
}

void FormObject::notify(int slot) { run_notify_event(rt_, handlers[slot], {kind(), tag}); }

void FormObject::key(int slot, int key, int shift) {
  run_key_event(rt_, handlers[slot], key, shift, {kind(), tag});
}

void FormObject::on_click() { notify(kOnClick); }
void FormObject::on_show() {
  closing = false;
  notify(kOnShow);
}
void FormObject::on_key_down(int k, int shift) { key(kOnKeyDown, k, shift); }
void FormObject::on_key_up(int k, int shift) { key(kOnKeyUp, k, shift); }

void FormObject::on_paint() {
  canvas();  // the paint message's context draws with the form's font
  notify(kOnPaint);
}

void FormObject::on_key_press(int character) {
  run_key_press_event(rt_, handlers[kOnKeyPress], character, {kind(), tag});
}

void FormObject::on_mouse_down(ui::MouseButton button, int x, int y, int shift) {
  run_mouse_down_event(rt_, handlers[kOnMouseDown], static_cast<int>(button), x, y, shift,
                       {kind(), tag});
}

void FormObject::on_mouse_up(ui::MouseButton button, int x, int y, int shift) {
  run_mouse_up_event(rt_, handlers[kOnMouseUp], static_cast<int>(button), x, y, shift,
                     {kind(), tag});
}

void FormObject::on_mouse_move(int x, int y, int shift) {
  run_mouse_move_event(rt_, handlers[kOnMouseMove], x, y, shift, {kind(), tag});
}

void FormObject::on_resize() {
  // With no handler, or right after a close, the resize is ignored. Either way the flag is
  // cleared, so only one resize is skipped per close.
  if (handlers[kOnResize] == 0 || closing) {
    closing = false;
    return;
  }
  EventState& s = event_state(rt_);
  s.mouse_busy = true;
  notify(kOnResize);
  s.mouse_busy = false;
  closing = false;
}

void FormObject::on_close(ui::CloseAction& action) {
  // Without a handler the incoming action stands and the close counts as under way.
  if (handlers[kOnClose] == 0) {
    closing = true;
    return;
  }
  HandlerCall call(rt_, handlers[kOnClose]);
  // The handler gets the current action as argument 0 and the sender as argument 1. Argument 0 is
  // read back after the run, so the handler picks the action by assigning it.
  call.number(0, static_cast<int>(action));
  call.sender(1, kind(), tag);
  call.run();
  const int32_t chosen = truncated(call.number_after(0));
  // Freeing would leave the registry pointing at nothing: a freed form is hidden.
  const int low = chosen & 0xFF;
  // Only the low byte selects the action: 0 to 3 map directly and anything higher becomes Hide.
  // For example, 258 has low byte 2.
  action = low <= 3 ? static_cast<ui::CloseAction>(low) : ui::CloseAction::Hide;
  // The full value must be exactly 2, so 258 selects action 2 without marking the close.
  if (chosen == 2) closing = true;
}

}  // namespace tailrun
