// Socket notifications where there are no forms (socket_notify_win32.cpp
// has the Windows side).
#if !defined(_WIN32)
#include "net/socket_notify.hpp"

#include "base/error.hpp"

namespace tailrun {

int32_t notify_form_index(Runtime&, const ObjectName&) {
  raise("Socket notifications need Windows");
}

intptr_t notify_window(Runtime&, int32_t) { raise("Socket notifications need Windows"); }

}  // namespace tailrun
#endif
