#include "net/socket_notify.hpp"

#include "base/error.hpp"

namespace tailrun {

namespace {

[[noreturn]] void raise_no_notifications() {
#if defined(_WIN32)
  raise("Socket notifications need forms, which are not available yet");
#else
  raise("Socket notifications need Windows");
#endif
}

}  // namespace

// The forms issue: for kind 30 the index as given (it names a form of the
// form registry; check it with object_at), any other kind refused.
int32_t notify_form_index(Runtime&, const ObjectName&) { raise_no_notifications(); }

// The forms issue: the form object's window handle (created if need be).
intptr_t notify_window(Runtime&, int32_t) { raise_no_notifications(); }

}  // namespace tailrun
