/*
 * Connects a graphic control's events to program handlers, and resolves the object references that
 * set a control's parent and its pop-up menu. Each control object registers itself as its
 * control's event sink when constructed, then forwards clicks, mouse events and paints to the
 * handler position stored for that event, passing along its kind and tag.
 */
#include "base/error.hpp"
#include "events/control_events.hpp"
#include "objects/forms/form_object.hpp"
#include "services/canvas/control_object.hpp"

namespace tailrun {

ControlObject::ControlObject(Runtime& rt, uint8_t kind) : SurfaceObject(kind), rt_(rt) {
  // Registering `this` is what routes the control's events to the overrides below.
  control.set_events(this);
  // The canvas of a new paint box or image lets what is behind show through text.
  control.canvas().brush_clear = true;
}

// The handler position comes from the slot for `e`.
void ControlObject::notify(ControlEvent e) { run_notify_event(rt_, handler(e), {kind(), tag}); }

void ControlObject::on_click() { notify(ControlEvent::Click); }
void ControlObject::on_double_click() { notify(ControlEvent::DoubleClick); }

void ControlObject::on_mouse_down(ui::MouseButton button, int x, int y, int shift) {
  run_mouse_down_event(rt_, handler(ControlEvent::MouseDown), static_cast<int>(button), x, y, shift,
                       {kind(), tag});
}

void ControlObject::on_mouse_up(ui::MouseButton button, int x, int y, int shift) {
  run_mouse_up_event(rt_, handler(ControlEvent::MouseUp), static_cast<int>(button), x, y, shift,
                     {kind(), tag});
}

void ControlObject::on_mouse_move(int x, int y, int shift) {
  run_mouse_move_event(rt_, handler(ControlEvent::MouseMove), x, y, shift, {kind(), tag});
}

void read_parent_reference(Runtime& rt, ui::GraphicControl& control) {
  const ObjectName name = read_object_reference(rt);
  // Kind 0 with index 0 is a reference to no object and detaches the control.
  if (name.kind == 0 && name.index == 0) {
    control.set_parent(nullptr, nullptr);
    return;
  }
  if (name.kind == kFormKind) {
    FormObject& form = object_as<FormObject>(rt, kFormKind, name.index);
    // Only a form also hands over the form itself besides its window handle.
    control.set_parent(form.form.handle(), &form.form);
    return;
  }
  if (name.kind == kCanvasKind || name.kind == kImageKind) {
    auto& parent = object_as<ControlObject>(rt, name.kind, name.index);
    // Comparing addresses catches a control named as its own direct parent.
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
  // A reference to no object clears the kept menu.
  popup = name.kind == 0 && name.index == 0 ? nullptr : &object_at(rt, name.kind, name.index);
}

ui::Canvas& PaintBoxObject::canvas() {
  ui::Canvas& c = control.canvas();
  c.set_font(font_handle(font));
  return c;
}

void PaintBoxObject::on_paint(ui::Canvas&) {
  // Calling canvas() sets the font before the handler draws.
  canvas();  // the paint message's context draws with the paint box's font
  notify(ControlEvent::Paint);
}

}  // namespace tailrun
