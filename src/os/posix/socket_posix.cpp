// Sockets on POSIX systems: BSD sockets behind the Windows Sockets 1.1 calls
// that the socket kind makes. File descriptors serve as the handles; a
// handle that is not a socket is refused as Winsock refuses it, so that a
// program cannot close or read its own standard streams through a socket.
#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "os/socket.hpp"

namespace tailrun::os {

namespace {

bool is_socket(int32_t s) {
  struct stat st {};
  return s >= 0 && fstat(s, &st) == 0 && S_ISSOCK(st.st_mode);
}

sockaddr_in to_system(const SocketAddress& a) {
  sockaddr_in in{};
  in.sin_family = a.family;
  in.sin_port = a.port;
  in.sin_addr.s_addr = a.address;
  return in;
}

}  // namespace

uint16_t port_to_network(uint16_t port) { return htons(port); }

int32_t socket_open(int family, int type, int protocol) {
  const int s = ::socket(family, type | SOCK_CLOEXEC, protocol);
  return s < 0 ? kNoSocket : s;
}

int socket_close(int32_t s) { return is_socket(s) && ::close(s) == 0 ? 0 : -1; }

int socket_bind(int32_t s, const SocketAddress& address) {
  const sockaddr_in in = to_system(address);
  return ::bind(s, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0 ? 0 : -1;
}

int socket_listen(int32_t s, int backlog) { return ::listen(s, backlog) == 0 ? 0 : -1; }

int socket_connect(int32_t s, const SocketAddress& address) {
  const sockaddr_in in = to_system(address);
  return ::connect(s, reinterpret_cast<const sockaddr*>(&in), sizeof in) == 0 ? 0 : -1;
}

// Linux refuses a port whose earlier connections are still in TIME_WAIT
// unless SO_REUSEADDR is set; with it two listeners still cannot share a port.
void socket_allow_rebind(int32_t s) {
  const int on = 1;
  ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
}

int32_t socket_accept(int32_t s) {
  if (!is_socket(s)) return kNoSocket;
  const int c = ::accept4(s, nullptr, nullptr, SOCK_CLOEXEC);
  return c < 0 ? kNoSocket : c;
}

int32_t socket_receive(int32_t s, void* into, int32_t n, int flags) {
  if (!is_socket(s)) return -1;
  const ssize_t got = ::recv(s, into, static_cast<size_t>(n), flags == kMessagePeek ? MSG_PEEK : 0);
  return got < 0 ? -1 : static_cast<int32_t>(got);
}

int32_t socket_send(int32_t s, const void* from, int32_t n) {
  if (!is_socket(s)) return -1;
  const ssize_t sent = ::send(s, from, static_cast<size_t>(n), MSG_NOSIGNAL);
  return sent < 0 ? -1 : static_cast<int32_t>(sent);
}

bool socket_would_block() { return errno == EAGAIN || errno == EWOULDBLOCK; }

int socket_ready_count(const int32_t* sockets, int count) {
  pollfd fds[64];
  int n = 0;
  for (int i = 0; i < count && n < 64; ++i) {
    bool seen = false;
    for (int j = 0; j < n; ++j) seen = seen || fds[j].fd == sockets[i];
    if (seen) continue;
    if (!is_socket(sockets[i])) return -1;
    fds[n++] = pollfd{sockets[i], POLLIN, 0};
  }
  // Winsock's select waits one microsecond; poll counts in milliseconds.
  const int ready = ::poll(fds, static_cast<nfds_t>(n), 0);
  if (ready < 0) return -1;
  int count_ready = 0;
  for (int j = 0; j < n; ++j) {
    if (fds[j].revents & POLLNVAL) return -1;
    if (fds[j].revents & (POLLIN | POLLHUP | POLLERR)) ++count_ready;
  }
  return count_ready;
}

bool socket_peer(int32_t s, SocketAddress& peer) {
  sockaddr_in in{};
  socklen_t size = sizeof in;
  if (!is_socket(s) || ::getpeername(s, reinterpret_cast<sockaddr*>(&in), &size) != 0) return false;
  peer.family = in.sin_family;
  peer.port = in.sin_port;
  peer.address = in.sin_addr.s_addr;
  return true;
}

bool parse_dotted_address(const std::string& text, uint32_t& address) {
  // inet_addr, as Winsock 1.1 has it: also "255.255.255.255" is refused.
  const in_addr_t a = ::inet_addr(text.c_str());
  if (a == INADDR_NONE) return false;
  address = a;
  return true;
}

bool look_up_host(const std::string& name, uint32_t& address) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr;
  ::freeaddrinfo(found);
  return true;
}

bool official_host_name(const std::string& name, std::string& official) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* found = nullptr;
  if (::getaddrinfo(name.c_str(), nullptr, &hints, &found) != 0 || found == nullptr) return false;
  official = found->ai_canonname != nullptr ? found->ai_canonname : name;
  ::freeaddrinfo(found);
  return true;
}

std::string local_host_name() {
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return "";
  return name;
}

int socket_notify_window(int32_t, intptr_t, uint32_t, int32_t) { return -1; }

}  // namespace tailrun::os
