// Sockets on Windows: the Windows Sockets 1.1 calls themselves (wsock32),
// started once at start-up (os_win32.cpp). Socket handles fit in 32 bits on
// both Windows targets; INVALID_SOCKET becomes -1.
#include <winsock.h>

#include <cstring>

#include "os/socket.hpp"

namespace tailrun::os {

namespace {

// Widens back through intptr_t, so kNoSocket, -1, maps back to INVALID_SOCKET.
SOCKET as_socket(int32_t s) { return static_cast<SOCKET>(static_cast<intptr_t>(s)); }

int32_t as_handle(SOCKET s) {
  return s == INVALID_SOCKET ? kNoSocket : static_cast<int32_t>(static_cast<intptr_t>(s));
}

// Family, port and address are copied unconverted, so the caller supplies port and address in
// network byte order, as port_to_network and the lookups give them.
sockaddr_in to_system(const SocketAddress& a) {
  sockaddr_in in{};
  in.sin_family = a.family;
  in.sin_port = a.port;
  in.sin_addr.s_addr = a.address;
  return in;
}

// Maps the Winsock failure value to -1 and passes any other result through, such as a byte count.
int result(int r) { return r == SOCKET_ERROR ? -1 : r; }

}  // namespace

uint16_t port_to_network(uint16_t port) { return htons(port); }

int32_t socket_open(int family, int type, int protocol) {
  return as_handle(::socket(family, type, protocol));
}

int socket_close(int32_t s) { return result(::closesocket(as_socket(s))); }

int socket_bind(int32_t s, const SocketAddress& address) {
  const sockaddr_in in = to_system(address);
  return result(::bind(as_socket(s), reinterpret_cast<const sockaddr*>(&in), sizeof in));
}

int socket_listen(int32_t s, int backlog) { return result(::listen(as_socket(s), backlog)); }

int socket_connect(int32_t s, const SocketAddress& address) {
  const sockaddr_in in = to_system(address);
  return result(::connect(as_socket(s), reinterpret_cast<const sockaddr*>(&in), sizeof in));
}

// Does nothing on this platform.
void socket_allow_rebind(int32_t) {}

int32_t socket_accept(int32_t s) { return as_handle(::accept(as_socket(s), nullptr, nullptr)); }

int32_t socket_receive(int32_t s, void* into, int32_t n, int flags) {
  return result(::recv(as_socket(s), static_cast<char*>(into), n, flags));
}

int32_t socket_send(int32_t s, const void* from, int32_t n) {
  return result(::send(as_socket(s), static_cast<const char*>(from), n, 0));
}

// Reads the calling thread's last Winsock error, so it must follow the failing call directly.
bool socket_would_block() { return WSAGetLastError() == WSAEWOULDBLOCK; }

int socket_ready_count(const int32_t* sockets, int count) {
  fd_set set;
  FD_ZERO(&set);
  for (int i = 0; i < count; ++i) FD_SET(as_socket(sockets[i]), &set);  // skips a repeat
  // A one-microsecond timeout makes this a near-poll: it returns how many of the sockets are
  // readable now, 0 when none, -1 on failure; Winsock ignores the first select argument.
  timeval wait{0, 1};
  return result(::select(0, &set, nullptr, nullptr, &wait));
}

bool socket_peer(int32_t s, SocketAddress& peer) {
  sockaddr_in in{};
  int size = sizeof in;
  if (::getpeername(as_socket(s), reinterpret_cast<sockaddr*>(&in), &size) != 0) return false;
  peer.family = in.sin_family;
  peer.port = in.sin_port;
  peer.address = in.sin_addr.s_addr;
  return true;
}

bool parse_dotted_address(const std::string& text, uint32_t& address) {
  const unsigned long a = ::inet_addr(text.c_str());
  if (a == INADDR_NONE) return false;
  address = static_cast<uint32_t>(a);
  return true;
}

bool look_up_host(const std::string& name, uint32_t& address) {
  const hostent* host = ::gethostbyname(name.c_str());
  if (host == nullptr || host->h_addr_list == nullptr || host->h_addr_list[0] == nullptr)
    return false;
  // Copies the first IPv4 address, four bytes in network order.
  std::memcpy(&address, host->h_addr_list[0], 4);
  return true;
}

bool official_host_name(const std::string& name, std::string& official) {
  const hostent* host = ::gethostbyname(name.c_str());
  if (host == nullptr || host->h_name == nullptr) return false;
  official = host->h_name;
  return true;
}

std::string local_host_name() {
  char name[256] = {};
  // One byte is held back so the zero-filled buffer always ends in a terminator; a failure gives
  // an empty name.
  if (::gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

int socket_notify_window(int32_t s, intptr_t window, uint32_t message, int32_t events) {
  // Asks Winsock to post message to the window for the given events; this also puts the socket in
  // non-blocking mode.
  return result(::WSAAsyncSelect(as_socket(s), reinterpret_cast<HWND>(window), message, events));
}

}  // namespace tailrun::os
