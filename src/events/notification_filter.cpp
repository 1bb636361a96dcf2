/*
 * Keeps at most one entry per socket: add removes the socket's older entry first.
 */
#include "events/notification_filter.hpp"

namespace tailrun {

void NotificationFilter::add(int32_t socket, intptr_t window, uint32_t message) {
  remove(socket);
  entries_.push_back({socket, window, message});
}

void NotificationFilter::remove(int32_t socket) {
  std::erase_if(entries_, [socket](const Entry& e) { return e.socket == socket; });
}

bool NotificationFilter::passes(intptr_t window, uint32_t message, uintptr_t w) const {
  bool notification = false;
  for (const Entry& e : entries_) {
    if (e.window != window || e.message != message) continue;
    // The system gives the socket handle as wParam, widened as handles are.
    if (w == static_cast<uintptr_t>(static_cast<intptr_t>(e.socket))) return true;
    notification = true;
  }
  return !notification;
}

}  // namespace tailrun
