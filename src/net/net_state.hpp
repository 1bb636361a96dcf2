// The runtime-wide socket state: the one SocketAddress that bind,
// connect and the peer query work through, LastSocket, and the receive
// buffer. The ReadSet and PollTimeout live in the select call of the os layer.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "os/socket.hpp"

namespace tailrun {

// The receive buffer holds this many bytes; larger receive counts are cut.
inline constexpr int32_t kReceiveBufferBytes = 32768;

struct NetState {
  os::SocketAddress address;
  int32_t last_socket = os::kNoSocket;
  // Receives land here. Sockets keep a buffer of their own rather than one
  // shared with the registry and clipboard members.
  std::array<uint8_t, kReceiveBufferBytes> buffer{};
  // The start of a line a non-blocking socket has not finished sending, by
  // socket: the next line receive goes on from it.
  std::unordered_map<int32_t, std::string> pending_lines;
};

// A line stops here even without its line feed: a peer cannot grow one text
// without bound.
inline constexpr size_t kMaxLineBytes = 1 << 20;

}  // namespace tailrun
