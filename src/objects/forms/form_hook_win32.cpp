// Form member 51: hooks the form's window procedure. The position goes into
// the form's window-procedure slot; the window gets a hook record the first
// time, and later bindings only change the position the record reads.
#include "events/window_hook.hpp"
#include "objects/forms/form_actions.hpp"
#include "objects/forms/form_object.hpp"

namespace tailrun {

namespace {

void hook_form_window(Runtime& rt, FormObject& f) {
  EventState& events = event_state(rt);
  const auto window = reinterpret_cast<intptr_t>(f.form.handle());
  events.hooks.hook(rt, window, {&f.handlers[kWindowProc], &f.closing}, events.notifications);
}

}  // namespace

void form_hook(const MemberCall& call) {
  const int32_t position = call.rt.code.i32();
  FormObject& f = object_as<FormObject>(call.rt, kFormKind, call.index);
  f.handlers[kWindowProc] = position;
  hook_form_window(call.rt, f);
}

// A form hooked once keeps its hook on the window that replaces its own.
void FormObject::on_window_recreated() {
  if (handlers[kWindowProc] != 0) hook_form_window(rt_, *this);
}

}  // namespace tailrun
