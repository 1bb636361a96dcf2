// TCP/IP sockets as the socket kind uses them: the calls of Windows Sockets
// 1.1 (Winsock on Windows, BSD sockets elsewhere), each passing on the
// system's result. Handles are the system's socket handles as programs hold
// them, signed 32-bit numbers; -1 stands for no socket and for a failed call.
// Addresses and ports are in network byte order, as the system keeps them.
#pragma once

#include <cstdint>
#include <string>

namespace tailrun::os {

inline constexpr int32_t kNoSocket = -1;
inline constexpr int kInternetFamily = 2;  // AF_INET on every system
inline constexpr int kMessagePeek = 2;     // MSG_PEEK on every system
inline constexpr uint32_t kLoopbackAddress = 0x0100007F;  // 127.0.0.1, network order

// One Internet socket address: family, port and address.
struct SocketAddress {
  uint16_t family = 0;
  uint16_t port = 0;     // network byte order
  uint32_t address = 0;  // network byte order
};

uint16_t port_to_network(uint16_t port);

// A new socket; kNoSocket when the system refuses.
int32_t socket_open(int family, int type, int protocol);
// Each gives 0 on success and -1 on failure.
int socket_close(int32_t s);
int socket_bind(int32_t s, const SocketAddress& address);
int socket_listen(int32_t s, int backlog);
int socket_connect(int32_t s, const SocketAddress& address);
// A listening socket that binds where another socket's connection is still
// winding down, as Windows lets it; nothing on Windows itself.
void socket_allow_rebind(int32_t s);
// The connection taken from the listening socket; kNoSocket on failure.
int32_t socket_accept(int32_t s);
// Bytes received (0 when the peer has closed) or sent; -1 on failure.
int32_t socket_receive(int32_t s, void* into, int32_t n, int flags);
int32_t socket_send(int32_t s, const void* from, int32_t n);
// Whether the last failed receive or send failed only because a non-blocking
// socket had nothing to give or no room yet.
bool socket_would_block();
// How many of the sockets are ready for reading (data waiting, a connection
// pending, or the peer closed), waiting at most one microsecond; a socket
// named twice counts once; -1 on failure (a handle that is no socket).
int socket_ready_count(const int32_t* sockets, int count);
// The address of the socket's peer; false when it has none.
bool socket_peer(int32_t s, SocketAddress& peer);

// A dotted address (a.b.c.d) in network order; false when the text is not one.
bool parse_dotted_address(const std::string& text, uint32_t& address);
std::string dotted_address(uint32_t address);
// The first address of a host name in the host database; false when unknown.
bool look_up_host(const std::string& name, uint32_t& address);
// The official name of a host; false when unknown.
bool official_host_name(const std::string& name, std::string& official);
// The local host's name; "" when the system gives none.
std::string local_host_name();

// Asks the system to post `message` to `window` whenever one of `events`
// happens on the socket (WSAAsyncSelect, which also makes the socket
// non-blocking). Gives 0 on success and -1 on failure or where the system
// has no window messages.
int socket_notify_window(int32_t s, intptr_t window, uint32_t message, int32_t events);

}  // namespace tailrun::os
