// Asynchronous socket notifications: a socket's events posted as window
// message NotifyMessage to the window of the form at registry index
// NotifyForm, which the form's window-procedure binding (form
// member 51) hands to the program.
//
// The registration needs a form's window, and forms are not built yet. The
// one place that knows forms is notify_form_index and notify_window; the
// forms issue fills them in (today they raise), and the socket members and
// the os layer (os::socket_notify_window, WSAAsyncSelect) already do the rest.
#pragma once

#include <cstdint>

#include "image/runtime.hpp"
#include "objects/member_operands.hpp"

namespace tailrun {

// The registry index a notify-form object reference names, to be stored in
// NotifyForm. Raises where forms are not available.
int32_t notify_form_index(Runtime& rt, const ObjectName& form);

// The window handle of the form at registry index `form`, to which the
// notifications are posted. Raises where forms are not available.
intptr_t notify_window(Runtime& rt, int32_t form);

}  // namespace tailrun
