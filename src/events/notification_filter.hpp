// Socket notifications are ordinary window messages: anyone can post a
// message with the same number to the form. The filter remembers, per
// socket, the window and message number the runtime asked the system to
// notify, so that the window-procedure hook hands a notification message to
// the program only when it names such a socket.
#pragma once

#include <cstdint>
#include <vector>

namespace tailrun {

class NotificationFilter {
 public:
  // The socket's events now go to `window` as `message` (a socket has one
  // registration: the system keeps only the last one).
  void add(int32_t socket, intptr_t window, uint32_t message);
  // The socket was closed: messages naming it are no longer notifications.
  void remove(int32_t socket);
  // Whether the hook hands the message to the program: any message that is
  // not a notification message of the window, and a notification message
  // whose wParam is a socket registered for that window and message.
  bool passes(intptr_t window, uint32_t message, uintptr_t w) const;

 private:
  struct Entry {
    int32_t socket;
    intptr_t window;
    uint32_t message;
  };
  std::vector<Entry> entries_;
};

}  // namespace tailrun
