#include "objects/forms/form_object.hpp"

#include <cmath>

#include "events/dispatch.hpp"
#include "events/runtime_guard.hpp"

namespace tailrun {

namespace {

// A read-back number as a 32-bit value, without raising: out of range is 0.
int32_t truncated(double v) {
  const double t = std::trunc(v);
  return std::isfinite(t) && t >= -2147483648.0 && t <= 2147483647.0 ? static_cast<int32_t>(t) : 0;
}

}  // namespace

FormObject::FormObject(Runtime& rt) : Object(30), rt_(rt) {
  guard_windows_with_runtime_lock();
  form.set_events(this);
}

ui::Canvas& FormObject::canvas() {
  ui::Canvas& c = form.canvas();
  c.set_font(reinterpret_cast<HFONT>(static_cast<intptr_t>(static_cast<int32_t>(font.handle()))));
  return c;
}

void FormObject::notify(int slot) {
  if (handlers[slot] == 0) return;
  HandlerCall call(rt_, handlers[slot]);
  call.sender(0, kind(), tag);
  call.run();
}

void FormObject::key(int slot, int key, int shift) {
  if (handlers[slot] == 0) return;
  HandlerCall call(rt_, handlers[slot]);
  call.number(0, key);
  call.number(1, shift);
  call.sender(2, kind(), tag);
  call.run();
}

void FormObject::mouse_button(int slot, ui::MouseButton button, int x, int y, int shift) {
  HandlerCall call(rt_, handlers[slot]);
  call.number(0, static_cast<int>(button));
  call.number(1, x);
  call.number(2, y);
  call.number(3, shift);
  call.sender(4, kind(), tag);
  call.run();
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
  if (handlers[kOnKeyPress] == 0) return;
  HandlerCall call(rt_, handlers[kOnKeyPress]);
  call.number(0, character);
  call.sender(1, kind(), tag);
  call.run();
}

void FormObject::on_mouse_down(ui::MouseButton button, int x, int y, int shift) {
  if (event_state(rt_).mouse_busy || handlers[kOnMouseDown] == 0) return;
  mouse_button(kOnMouseDown, button, x, y, shift);
}

void FormObject::on_mouse_up(ui::MouseButton button, int x, int y, int shift) {
  if (handlers[kOnMouseUp] == 0) return;
  EventState& s = event_state(rt_);
  s.last_mouse_x = x;
  s.last_mouse_y = y;
  mouse_button(kOnMouseUp, button, x, y, shift);
}

void FormObject::on_mouse_move(int x, int y, int shift) {
  EventState& s = event_state(rt_);
  s.last_mouse_x = x;
  s.last_mouse_y = y;
  if (s.mouse_busy || handlers[kOnMouseMove] == 0) return;
  s.mouse_busy = true;
  {
    HandlerCall call(rt_, handlers[kOnMouseMove]);
    call.number(0, x);
    call.number(1, y);
    call.number(2, shift);
    call.sender(3, kind(), tag);
    call.run();
  }
  s.mouse_busy = false;  // also after an error in the handler
}

void FormObject::on_resize() {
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
  if (handlers[kOnClose] == 0) {
    closing = true;
    return;
  }
  HandlerCall call(rt_, handlers[kOnClose]);
  call.number(0, static_cast<int>(action));
  call.sender(1, kind(), tag);
  call.run();
  const int32_t chosen = truncated(call.number_after(0));
  // Freeing would leave the registry pointing at nothing: a freed form is hidden.
  const int low = chosen & 0xFF;
  action = low <= 3 ? static_cast<ui::CloseAction>(low) : ui::CloseAction::Hide;
  if (chosen == 2) closing = true;
}

}  // namespace tailrun
