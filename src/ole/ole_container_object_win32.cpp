/*
 * Turns the embedded object's dispatch interface into the holder's automation object and forwards
 * each control event to the handler position that the bind member stored for it. Every handler
 * call names the container as its sender by kind and tag. An object move also copies the new
 * bounds into Rect record 50 and passes that record as the first sender.
 */
#include <cstring>

#include "events/control_events.hpp"
#include "events/dispatch.hpp"
#include "ole/ole_container.hpp"
#include "os/win32/com_object_win32.hpp"

namespace tailrun {

namespace {

constexpr int kEventRect = 50;  // the Rect record that events with a rectangle fill

void store_event_rect(Runtime& rt, const RECT& r) {
  // Written in Rect field order (left, top, right, bottom), so the program reads them through the
  // Rect members.
  const int32_t fields[4] = {r.left, r.top, r.right, r.bottom};
  std::memcpy(objects_of(rt).records.rects[kEventRect].data(), fields, sizeof fields);
}

}  // namespace

OleContainerObject::OleContainerObject(Runtime& rt) : AutomationHolder(kOleContainerKind), rt_(rt) {
  // Registers this object as the receiver of the site's events; the private overrides below get
  // them.
  site.set_events(this);
}

void OleContainerObject::refresh_automation() {
  IDispatch* dispatch = site.dispatch();
  // With no interface the old automation object is dropped, so calls afterwards raise "holds no
  // automation object".
  if (dispatch == nullptr) {
    automation.reset();
    return;
  }
  automation = std::make_shared<os::DispatchObject>(dispatch);
}

void OleContainerObject::release_outside() {
  // The holder's own references go before the site lets go of its embedded object.
  AutomationHolder::release_outside();
  site.release_object();
}

void OleContainerObject::key(ContainerEvent event, int key, int shift) {
  // The handler position comes from the slot of this event; the pair {kind(), tag} identifies the
  // container as sender.
  run_key_event(rt_, handlers[event], key, shift, {kind(), tag});
}

void OleContainerObject::on_key_down(int k, int shift) { key(kKeyDownEvent, k, shift); }
void OleContainerObject::on_key_up(int k, int shift) { key(kKeyUpEvent, k, shift); }

void OleContainerObject::on_key_press(int character) {
  run_key_press_event(rt_, handlers[kKeyPressEvent], character, {kind(), tag});
}

void OleContainerObject::on_mouse_down(ui::MouseButton button, int x, int y, int shift) {
  run_mouse_down_event(rt_, handlers[kMouseDownEvent], static_cast<int>(button), x, y, shift,
                       {kind(), tag});
}

void OleContainerObject::on_mouse_up(ui::MouseButton button, int x, int y, int shift) {
  run_mouse_up_event(rt_, handlers[kMouseUpEvent], static_cast<int>(button), x, y, shift,
                     {kind(), tag});
}

void OleContainerObject::on_mouse_move(int x, int y, int shift) {
  run_mouse_move_event(rt_, handlers[kMouseMoveEvent], x, y, shift, {kind(), tag});
}

void OleContainerObject::on_resize() {
  run_notify_event(rt_, handlers[kResizeEvent], {kind(), tag});
}

void OleContainerObject::on_object_move(const RECT& bounds) {
  // An unbound event (position 0) returns before the shared Rect record is overwritten.
  if (handlers[kObjectMoveEvent] == 0) return;
  store_event_rect(rt_, bounds);
  // Sender 0 is the Rect record holding the bounds, sender 1 the container itself.
  HandlerCall call(rt_, handlers[kObjectMoveEvent]);
  call.sender(0, kRectKind, kEventRect);
  call.sender(1, kind(), tag);
  call.run();
}

}  // namespace tailrun
