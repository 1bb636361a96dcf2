// The members of the Socket kind (52). A Socket object is a small
// settings record; the sockets themselves are the system's handles, which
// programs hold in numeric variables and pass to the members. Platform
// failures are never raised: members pass on -1, keep it as the last count,
// or drop it.
#include <algorithm>
#include <string>

#include "base/error.hpp"
#include "image/outside_access.hpp"
#include "net/net_state.hpp"
#include "net/socket_notify.hpp"
#include "objects/member_operands.hpp"
#include "objects/member_tables.hpp"
#include "objects/object_model.hpp"
#include "os/socket.hpp"

namespace tailrun {

namespace {

// The fields of a SocketRecord.
enum Field : size_t {
  kLastCount = 1,
  kSocket = 2,
  kFamily = 3,
  kType = 4,
  kProtocol = 5,
  kNotifyMessage = 6,
  kNotifyEvents = 7,
  kNotifyForm = 8,
  kUserValue = 9,
};

constexpr int kBacklog = 5;
constexpr int32_t kFirstNotifyMessage = 1025;  // WM_USER + 1

SocketRecord& record(const MemberCall& call) {
  if (call.index < 0 || call.index >= kSingleObjects)
    raise("Record index " + std::to_string(call.index) + " is outside 0 to 50");
  auto& slot = objects_of(call.rt).records.sockets[static_cast<size_t>(call.index)];
  if (!slot) raise("Socket " + std::to_string(call.index) + " is not declared");
  return *slot;
}

NetState& net(Runtime& rt) {
  ObjectModel& model = objects_of(rt);
  if (!model.net) model.net = std::make_unique<NetState>();
  return *model.net;
}

void outside(const MemberCall& call) { require_outside_access(call.rt, "sockets"); }

// Counts beyond the receive buffer are cut to its size; counts of 0 or less
// receive nothing and make no call.
int32_t receive(Runtime& rt, int32_t s, int32_t n, int flags) {
  if (n <= 0) return 0;
  return os::socket_receive(s, net(rt).buffer.data(), std::min(n, kReceiveBufferBytes), flags);
}

std::string received_text(Runtime& rt, int32_t count) {
  if (count <= 0) return {};
  const auto* bytes = reinterpret_cast<const char*>(net(rt).buffer.data());
  return std::string(bytes, static_cast<size_t>(count));
}

// The first n bytes of the data, zero bytes after its end; nothing for n < 1.
int32_t send_text(int32_t s, const std::string& data, int32_t n) {
  if (n < 1) return 0;
  if (static_cast<size_t>(n) <= data.size()) return os::socket_send(s, data.data(), n);
  std::string padded = data;
  padded.resize(static_cast<size_t>(n), '\0');
  return os::socket_send(s, padded.data(), n);
}

// A received line: its text without the line feed, and the last count (the
// text's length; -1 when nothing arrived, or while a non-blocking socket has
// not yet sent the rest of the line).
struct Line {
  std::string text;
  int32_t count = -1;
};

// Receives a line one byte at a time until a line feed, the end of the
// connection, a failure or kMaxLineBytes. Zero bytes are received but not
// kept. On a non-blocking socket with nothing more to give yet, the bytes so
// far wait for the next call, which goes on from them.
Line receive_line(Runtime& rt, int32_t s) {
  NetState& state = net(rt);
  std::string text;
  if (auto pending = state.pending_lines.find(s); pending != state.pending_lines.end()) {
    text = std::move(pending->second);
    state.pending_lines.erase(pending);
  }
  const uint8_t* buffer = state.buffer.data();
  for (;;) {
    const int32_t got = receive(rt, s, 1, 0);
    if (got < 0 && os::socket_would_block()) {
      if (!text.empty()) state.pending_lines[s] = std::move(text);
      return {};
    }
    if (got < 1) return text.empty() ? Line{} : Line{text, static_cast<int32_t>(text.size())};
    if (buffer[0] == 10) return {text, static_cast<int32_t>(text.size())};
    if (buffer[0] != 0) text += static_cast<char>(buffer[0]);
    if (text.size() >= kMaxLineBytes) return {text, static_cast<int32_t>(text.size())};
  }
}

// Host resolution: a dotted address, else the host database's first address
// for the name; false when the name is unknown.
bool resolve_host(const std::string& host, uint32_t& address) {
  return os::parse_dotted_address(host, address) || os::look_up_host(host, address);
}

void set_address(Runtime& rt, int family, uint32_t address, int32_t port) {
  os::SocketAddress& a = net(rt).address;
  a.family = static_cast<uint16_t>(family);
  a.address = address;
  a.port = os::port_to_network(static_cast<uint16_t>(port));
}

// Creates a socket with the record's Type and Protocol as LastSocket, binds
// it to any local address at the port, and listens when binding succeeds.
// Gives the socket, or -1 when binding fails (the socket is then closed).
int32_t listen_on(const MemberCall& call, int family, int32_t port) {
  SocketRecord& r = record(call);
  NetState& state = net(call.rt);
  const int32_t s = os::socket_open(family, r[kType], r[kProtocol]);
  state.last_socket = s;
  set_address(call.rt, family, 0, port);
  os::socket_allow_rebind(s);
  if (os::socket_bind(s, state.address) != 0) {
    os::socket_close(s);
    return -1;
  }
  os::socket_listen(s, kBacklog);
  return s;
}

// ---- statement side

// The listening socket is kept in the record, as the query keeps it, so that
// it can be closed.
void listen(const MemberCall& call) {
  const int32_t port = read_trunc_operand(call.rt);
  outside(call);
  const int32_t s = listen_on(call, os::kInternetFamily, port);
  if (s != -1) record(call)[kSocket] = s;
}

void close(const MemberCall& call) {
  skip_byte(call.rt);
  const int32_t s = read_trunc_operand(call.rt);
  skip_byte(call.rt);
  outside(call);
  os::socket_close(s);
  event_state(call.rt).notifications.remove(s);  // its queued notifications are stale
}

// Members that set a field: the field of the same number as the member,
// except Family (member 19, field 3).
size_t field_of(uint8_t member) {
  switch (member) {
    case 2: return kType;
    case 3: return kProtocol;
    case 19: return kFamily;
    case 20: return kSocket;
    case 21: return kNotifyMessage;
    case 22: return kNotifyEvents;
    case 24: return kUserValue;
    default: return kLastCount;  // member 8
  }
}

void set_field(const MemberCall& call) {
  const int32_t v = read_trunc_operand(call.rt);
  record(call)[field_of(call.member)] = v;
}

// The accepted connection is kept in the record and as LastSocket, so that it
// can be used and closed.
void accept(const MemberCall& call) {
  const int32_t s = read_trunc_operand(call.rt);
  outside(call);
  const int32_t connection = os::socket_accept(s);
  record(call)[kSocket] = connection;
  net(call.rt).last_socket = connection;
}

void receive_bytes(const MemberCall& call) {
  const int32_t s = read_trunc_operand(call.rt);
  const int32_t n = read_trunc_operand(call.rt);
  outside(call);
  SocketRecord& r = record(call);
  r[kLastCount] = receive(call.rt, s, n, 0);
}

void send_bytes(const MemberCall& call) {
  skip_byte(call.rt);
  const int32_t s = read_trunc_operand(call.rt);
  skip_byte(call.rt);
  const std::string data = read_text_operand(call.rt);
  skip_byte(call.rt);
  const int32_t n = read_trunc_operand(call.rt);
  skip_byte(call.rt);
  outside(call);
  SocketRecord& r = record(call);
  r[kLastCount] = send_text(s, data, n);
}

// Asks for the record's notifications of socket s to the window, and lets
// the hook of that window pass them on; false when the system refuses.
bool notify(Runtime& rt, int32_t s, intptr_t window, const SocketRecord& r) {
  const auto message = static_cast<uint32_t>(r[kNotifyMessage]);
  if (os::socket_notify_window(s, window, message, r[kNotifyEvents]) != 0) return false;
  event_state(rt).notifications.add(s, window, message);
  return true;
}

// Connects a new socket (family, the record's Type and Protocol) to the host
// and port, as LastSocket and the record's Socket; when `window` is given the
// socket first reports its events there. Gives the connect call's result.
int connect_to(const MemberCall& call, int family, const std::string& host, int32_t port,
               intptr_t window) {
  SocketRecord& r = record(call);
  NetState& state = net(call.rt);
  uint32_t address = 0;
  const bool known = resolve_host(host, address);
  set_address(call.rt, family, address, port);
  const int32_t s = os::socket_open(family, r[kType], r[kProtocol]);
  state.last_socket = s;
  r[kSocket] = s;
  if (!known) return -1;  // a name nobody knows connects nowhere
  const bool notifying = window != 0 && notify(call.rt, s, window, r);
  const int result = os::socket_connect(s, state.address);
  // A notifying socket does not block: its connect goes on and the outcome
  // arrives as the connect notification.
  if (result != 0 && notifying && os::socket_would_block()) return 0;
  return result;
}

// The connect call's result (0 or -1) becomes the last count.
void connect(const MemberCall& call) {
  const std::string host = read_text_operand(call.rt);
  const int32_t port = read_trunc_operand(call.rt);
  outside(call);
  record(call)[kLastCount] = connect_to(call, os::kInternetFamily, host, port, 0);
}

void receive_line_into_accumulator(const MemberCall& call) {
  const int32_t s = read_trunc_operand(call.rt);
  outside(call);
  SocketRecord& r = record(call);
  r[kLastCount] = receive_line(call.rt, s).count;
}

void send_line(const MemberCall& call) {
  const int32_t s = read_trunc_operand(call.rt);
  const std::string text = read_text_operand(call.rt) + '\n';
  outside(call);
  SocketRecord& r = record(call);
  r[kLastCount] = send_text(s, text, static_cast<int32_t>(text.size()));
}

void peek_and_drop(const MemberCall& call) {
  const int32_t s = read_trunc_operand(call.rt);
  const int32_t n = read_trunc_operand(call.rt);
  outside(call);
  receive(call.rt, s, n, os::kMessagePeek);
}

// The form that receives the notifications (an object reference).
void set_notify_form(const MemberCall& call) {
  const ObjectName form = read_object_reference(call.rt);
  SocketRecord& r = record(call);
  r[kNotifyForm] = notify_form_index(call.rt, form);
}

void ignore_two(const MemberCall& call) {
  skip_expression(call.rt);
  skip_expression(call.rt);
}

void send_byte(const MemberCall& call) {
  const int32_t s = read_trunc_operand(call.rt);
  const auto byte = static_cast<char>(read_trunc_operand(call.rt) & 255);
  outside(call);
  SocketRecord& r = record(call);
  r[kLastCount] = os::socket_send(s, &byte, 1);
}

// ---- query side

Value get_field(const MemberCall& call) {
  return Value::from_number(record(call)[field_of(call.member)]);
}

Value listen_query(const MemberCall& call) {
  const int32_t port = read_round_operand(call.rt);
  outside(call);
  SocketRecord& r = record(call);
  const int32_t s = listen_on(call, r[kFamily], port);
  if (s != -1) r[kSocket] = s;
  return Value::from_number(s);
}

Value ready_of_two(const MemberCall& call) {
  const int32_t sockets[2] = {read_round_operand(call.rt), read_round_operand(call.rt)};
  outside(call);
  return Value::from_number(os::socket_ready_count(sockets, 2));
}

Value ready_of_one(const MemberCall& call) {
  const int32_t s = read_round_operand(call.rt);
  outside(call);
  return Value::from_number(os::socket_ready_count(&s, 1));
}

Value accept_query(const MemberCall& call) {
  const int32_t s = read_trunc_operand(call.rt);
  outside(call);
  return Value::from_number(os::socket_accept(s));
}

Value receive_query(const MemberCall& call) {
  const int32_t s = read_round_operand(call.rt);
  const int32_t n = read_round_operand(call.rt);
  outside(call);
  SocketRecord& r = record(call);
  const int32_t got = receive(call.rt, s, n, 0);
  r[kLastCount] = got;
  return Value::from_text(received_text(call.rt, got));
}

Value connect_query(const MemberCall& call) {
  const std::string host = read_text_operand(call.rt);
  const int32_t port = read_round_operand(call.rt);
  outside(call);
  SocketRecord& r = record(call);
  intptr_t window = 0;
  if (r[kNotifyMessage] >= kFirstNotifyMessage) window = notify_window(call.rt, r[kNotifyForm]);
  const int result = connect_to(call, r[kFamily], host, port, window);
  return Value::from_number(result == 0 ? r[kSocket] : -1);
}

Value receive_line_query(const MemberCall& call) {
  const int32_t s = read_round_operand(call.rt);
  outside(call);
  SocketRecord& r = record(call);
  Line line = receive_line(call.rt, s);
  r[kLastCount] = line.count;
  return Value::from_text(std::move(line.text));
}

Value send_line_query(const MemberCall& call) {
  const int32_t s = read_round_operand(call.rt);
  const std::string text = read_text_operand(call.rt) + '\n';
  outside(call);
  record(call);
  return Value::from_number(send_text(s, text, static_cast<int32_t>(text.size())));
}

Value host_name_query(const MemberCall& call) {
  outside(call);
  const std::string name = os::local_host_name();
  if (name.empty()) return Value::from_text("127.0.0.1");
  std::string official;
  // A name the host database does not know is yielded as it is.
  if (!os::official_host_name(name, official)) official = name;
  return Value::from_text(std::move(official));
}

// Through the shared SocketAddress: when the socket has no peer, the address
// it last held.
Value peer_address_query(const MemberCall& call) {
  const int32_t s = read_round_operand(call.rt);
  outside(call);
  NetState& state = net(call.rt);
  os::socket_peer(s, state.address);
  return Value::from_text(os::dotted_address(state.address.address));
}

Value local_address_query(const MemberCall& call) {
  outside(call);
  uint32_t address = os::kLoopbackAddress;
  if (!os::look_up_host(os::local_host_name(), address)) address = os::kLoopbackAddress;
  return Value::from_text(os::dotted_address(address));
}

Value peek_query(const MemberCall& call) {
  const int32_t s = read_round_operand(call.rt);
  const int32_t n = read_round_operand(call.rt);
  outside(call);
  const int32_t got = receive(call.rt, s, n, os::kMessagePeek);
  return Value::from_text(received_text(call.rt, got));
}

Value receive_byte_query(const MemberCall& call) {
  const int32_t s = read_trunc_operand(call.rt);
  outside(call);
  SocketRecord& r = record(call);
  r[kLastCount] = receive(call.rt, s, 1, 0);
  // No byte arrived: -1, never a byte left in the buffer by an earlier receive.
  return Value::from_number(r[kLastCount] == 1 ? net(call.rt).buffer[0] : -1);
}

// Statement and query forms as the image carries them (objects/members.hpp).
constexpr MemberInfo kSocketRows[] = {
    {0, "listen", "n", listen, "n", listen_query},         // port; the query keeps the handle
    {1, "close", "ini", close, "-", nullptr},              // socket
    {2, "type", "n", set_field, "", get_field},
    {3, "protocol", "n", set_field, "", get_field},
    {5, "readycount", "-", nullptr, "nn", ready_of_two},   // two sockets: how many can be read
    {6, "ready", "-", nullptr, "n", ready_of_one},         // 1 data waiting, 0 not, -1 error
    {7, "accept", "n", accept, "n", accept_query},  // listening socket: the new one
    {8, "lastcount", "-", nullptr, "", get_field},
    {9, "receive", "nn", receive_bytes, "nn", receive_query},  // socket, count
    {10, "send", "initini", send_bytes, "-", nullptr},      // socket, data, count
    {11, "connect", "tn", connect, "tn", connect_query},   // host, port
    {12, "canread", "-", nullptr, "n", ready_of_one},      // as ready
    {13, "readline", "n", receive_line_into_accumulator, "n", receive_line_query},
    {14, "sendline", "nt", send_line, "nt", send_line_query},  // socket, text: text and LF
    {15, "hostname", "-", nullptr, "", host_name_query},
    {16, "peeraddress", "-", nullptr, "n", peer_address_query},
    {17, "localaddress", "-", nullptr, "", local_address_query},
    {18, "peek", "nn", peek_and_drop, "nn", peek_query},   // socket, count
    {19, "family", "n", set_field, "", get_field},
    {20, "handle", "-", nullptr, "", get_field},           // Socket: made by connect or listen
    {21, "notifymessage", "n", set_field, "", get_field},  // 1025 or more to notify
    {22, "notifyevents", "n", set_field, "", get_field},   // 1 read, 2 write, 4 OOB, 8 accept, ...
    {23, "notifyform", "o", set_notify_form, "-", nullptr},  // a form reference
    {24, "uservalue", "n", set_field, "", get_field},
    {25, "readbyte", "xx", ignore_two, "n", receive_byte_query},  // socket: one byte
    {26, "sendbyte", "nn", send_byte, "-", nullptr},       // socket, value
};

static_assert(member_codes_unique(kSocketRows));

}  // namespace

const MemberTable kSocketMembers = make_member_table(kSocketRows);

}  // namespace tailrun
