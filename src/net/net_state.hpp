// The runtime-wide socket state of Part 9.1: the one SocketAddress that bind,
// connect and the peer query work through, LastSocket, and the receive
// buffer. The ReadSet and PollTimeout live in the select call of the os layer.
#pragma once

#include <array>
#include <cstdint>

#include "os/socket.hpp"

namespace tailrun {

// The receive buffer holds this many bytes; larger receive counts are cut.
inline constexpr int32_t kReceiveBufferBytes = 32768;

struct NetState {
  os::SocketAddress address;
  int32_t last_socket = os::kNoSocket;
  // Receives land here. It is kept between members: the byte query yields its
  // first byte when no byte arrives. (The spec shares this buffer with the
  // registry and clipboard members; sockets keep their own, so a registry read
  // between two socket members does not change that first byte.)
  std::array<uint8_t, kReceiveBufferBytes> buffer{};
};

}  // namespace tailrun
