// Asynchronous socket notifications: a socket's events posted as window
// message NotifyMessage to the window of the form at registry index
// NotifyForm, which the form's window-procedure hook (form member 51) hands
// to the program. Forms are Windows objects: on other systems both
// functions raise "Socket notifications need Windows".
#pragma once

#include <cstdint>

#include "objects/member_operands.hpp"
#include "runtime/runtime.hpp"

namespace tailrun {

// The registry index a notify-form object reference names, to be stored in
// NotifyForm: a form that exists; any other kind is refused.
int32_t notify_form_index(Runtime& rt, const ObjectName& form);

// The window handle of the form at registry index `form`, to which the
// notifications are posted.
intptr_t notify_window(Runtime& rt, int32_t form);

}  // namespace tailrun
