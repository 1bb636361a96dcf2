#include "base/error.hpp"
#include "events/dispatch.hpp"
#include "objects/forms/form_object.hpp"
#include "services/canvas/control_object.hpp"

namespace tailrun {

ControlObject::ControlObject(Runtime& rt, uint8_t kind) : SurfaceObject(kind), rt_(rt) {
  control.set_events(this);
  // The canvas of a new paint box or image lets what is behind show through text.
  control.canvas().brush_clear = true;
}

void ControlObject::notify(ControlEvent e) {
  if (handler(e) == 0) return;
  HandlerCall call(rt_, handler(e));
  call.sender(0, kind(), tag);
  call.run();
}

void ControlObject::on_click() { notify(ControlEvent::Click); }
void ControlObject::on_double_click() { notify(ControlEvent::DoubleClick); }

void ControlObject::mouse_button(ControlEvent e, ui::MouseButton button, int x, int y, int shift) {
  HandlerCall call(rt_, handler(e));
  call.number(0, static_cast<int>(button));
  call.number(1, x);
  call.number(2, y);
  call.number(3, shift);
  call.sender(4, kind(), tag);
  call.run();
}

void ControlObject::on_mouse_down(ui::MouseButton button, int x, int y, int shift) {
  if (event_state(rt_).mouse_busy || handler(ControlEvent::MouseDown) == 0) return;
  mouse_button(ControlEvent::MouseDown, button, x, y, shift);
}

void ControlObject::on_mouse_up(ui::MouseButton button, int x, int y, int shift) {
  if (handler(ControlEvent::MouseUp) == 0) return;
  EventState& s = event_state(rt_);
  s.last_mouse_x = x;
  s.last_mouse_y = y;
  mouse_button(ControlEvent::MouseUp, button, x, y, shift);
}

void ControlObject::on_mouse_move(int x, int y, int shift) {
  EventState& s = event_state(rt_);
  s.last_mouse_x = x;
  s.last_mouse_y = y;
  if (s.mouse_busy || handler(ControlEvent::MouseMove) == 0) return;
  s.mouse_busy = true;
  {
    HandlerCall call(rt_, handler(ControlEvent::MouseMove));
    call.number(0, x);
    call.number(1, y);
    call.number(2, shift);
    call.sender(3, kind(), tag);
    call.run();
  }
  s.mouse_busy = false;  // also after an error in the handler
}

void read_parent_reference(Runtime& rt, ui::GraphicControl& control) {
  const ObjectName name = read_object_reference(rt);
  if (name.kind == 0 && name.index == 0) {
    control.set_parent(nullptr, nullptr);
    return;
  }
  if (name.kind == kFormKind) {
    FormObject& form = object_as<FormObject>(rt, kFormKind, name.index);
    control.set_parent(form.form.handle(), &form.form);
    return;
  }
  if (name.kind == kCanvasKind || name.kind == kImageKind) {
    auto& parent = object_as<ControlObject>(rt, name.kind, name.index);
    if (&parent.control == &control) raise("A control cannot be its own parent");
    control.set_parent(parent.control.handle(), nullptr);
    return;
  }
  object_at(rt, name.kind, name.index);  // raises for what is not there
  raise("A " + std::string(find_kind(name.kind) ? find_kind(name.kind)->name : "kind") +
        " object cannot hold controls yet");
}

void read_popup_reference(Runtime& rt, Object*& popup) {
  const ObjectName name = read_object_reference(rt);
  popup = name.kind == 0 && name.index == 0 ? nullptr : &object_at(rt, name.kind, name.index);
}

ui::Canvas& PaintBoxObject::canvas() {
  ui::Canvas& c = control.canvas();
  c.set_font(font_handle(font));
  return c;
}

void PaintBoxObject::on_paint(ui::Canvas&) {
  canvas();  // the paint message's context draws with the paint box's font
  notify(ControlEvent::Paint);
}

}  // namespace tailrun
