#include <cstring>

#include "events/dispatch.hpp"
#include "ole/ole_container.hpp"
#include "os/win32/com_object_win32.hpp"

namespace tailrun {

namespace {

constexpr int kEventRect = 50;  // the Rect record that events with a rectangle fill

void store_event_rect(Runtime& rt, const RECT& r) {
  const int32_t fields[4] = {r.left, r.top, r.right, r.bottom};
  std::memcpy(objects_of(rt).records.rects[kEventRect].data(), fields, sizeof fields);
}

}  // namespace

OleContainerObject::OleContainerObject(Runtime& rt) : AutomationHolder(kOleContainerKind), rt_(rt) {
  site.set_events(this);
}

void OleContainerObject::refresh_automation() {
  IDispatch* dispatch = site.dispatch();
  if (dispatch == nullptr) {
    automation.reset();
    return;
  }
  automation = std::make_shared<os::DispatchObject>(dispatch);
}

void OleContainerObject::release_outside() {
  AutomationHolder::release_outside();
  site.release_object();
}

void OleContainerObject::key(ContainerEvent event, int key, int shift) {
  if (handlers[event] == 0) return;
  HandlerCall call(rt_, handlers[event]);
  call.number(0, key);
  call.number(1, shift);
  call.sender(2, kind(), tag);
  call.run();
}

void OleContainerObject::mouse_button(ContainerEvent event, ui::MouseButton button, int x, int y,
                                      int shift) {
  HandlerCall call(rt_, handlers[event]);
  call.number(0, static_cast<int>(button));
  call.number(1, x);
  call.number(2, y);
  call.number(3, shift);
  call.sender(4, kind(), tag);
  call.run();
}

void OleContainerObject::on_key_down(int k, int shift) { key(kKeyDownEvent, k, shift); }
void OleContainerObject::on_key_up(int k, int shift) { key(kKeyUpEvent, k, shift); }

void OleContainerObject::on_key_press(int character) {
  if (handlers[kKeyPressEvent] == 0) return;
  HandlerCall call(rt_, handlers[kKeyPressEvent]);
  call.number(0, character);
  call.sender(1, kind(), tag);
  call.run();
}

void OleContainerObject::on_mouse_down(ui::MouseButton button, int x, int y, int shift) {
  if (event_state(rt_).mouse_busy || handlers[kMouseDownEvent] == 0) return;
  mouse_button(kMouseDownEvent, button, x, y, shift);
}

void OleContainerObject::on_mouse_up(ui::MouseButton button, int x, int y, int shift) {
  if (handlers[kMouseUpEvent] == 0) return;
  EventState& s = event_state(rt_);
  s.last_mouse_x = x;
  s.last_mouse_y = y;
  mouse_button(kMouseUpEvent, button, x, y, shift);
}

void OleContainerObject::on_mouse_move(int x, int y, int shift) {
  EventState& s = event_state(rt_);
  s.last_mouse_x = x;
  s.last_mouse_y = y;
  if (s.mouse_busy || handlers[kMouseMoveEvent] == 0) return;
  s.mouse_busy = true;
  {
    HandlerCall call(rt_, handlers[kMouseMoveEvent]);
    call.number(0, x);
    call.number(1, y);
    call.number(2, shift);
    call.sender(3, kind(), tag);
    call.run();
  }
  s.mouse_busy = false;  // also after an error in the handler
}

void OleContainerObject::on_resize() {
  if (handlers[kResizeEvent] == 0) return;
  HandlerCall call(rt_, handlers[kResizeEvent]);
  call.sender(0, kind(), tag);
  call.run();
}

void OleContainerObject::on_object_move(const RECT& bounds) {
  if (handlers[kObjectMoveEvent] == 0) return;
  store_event_rect(rt_, bounds);
  HandlerCall call(rt_, handlers[kObjectMoveEvent]);
  call.sender(0, kRectKind, kEventRect);
  call.sender(1, kind(), tag);
  call.run();
}

}  // namespace tailrun
