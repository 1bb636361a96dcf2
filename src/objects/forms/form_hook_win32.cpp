// Form member 51: hooks the form's window procedure. The position goes into
// the form's window-procedure slot; the window gets a hook record the first
// time, and later bindings only change the position the record reads.
#include "events/window_hook.hpp"
#include "objects/forms/form_actions.hpp"
#include "objects/forms/form_object.hpp"

namespace tailrun {

void form_hook(const MemberCall& call) {
  const int32_t position = call.rt.code.i32();
  FormObject& f = object_as<FormObject>(call.rt, kFormKind, call.index);
  f.handlers[kWindowProc] = position;
  EventState& events = event_state(call.rt);
  const auto window = reinterpret_cast<intptr_t>(f.form.handle());
  events.hooks.hook(call.rt, window, {&f.handlers[kWindowProc], &f.closing}, events.notifications);
}

}  // namespace tailrun
