// Socket programs against a real peer on loopback that the test runs on a
// thread of its own: the program as a client of a server that sends a
// scripted byte stream, and the program as a server that a client talks to.
// The peer uses the os layer's sockets, so it is Winsock under Wine and BSD
// sockets on the host.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "os/os.hpp"
#include "os/socket.hpp"
#include "program_runner.hpp"

namespace tailrun {
namespace {

using testing::run_program;

os::SocketAddress loopback(int port) {
  os::SocketAddress a;
  a.family = os::kInternetFamily;
  a.address = os::kLoopbackAddress;
  a.port = os::port_to_network(static_cast<uint16_t>(port));
  return a;
}

// A listening socket on the first free port from `from`.
int32_t listen_somewhere(int from, int& port) {
  for (port = from; port < from + 300; ++port) {
    const int32_t s = os::socket_open(os::kInternetFamily, 1, 0);
    if (s == os::kNoSocket) return s;
    os::socket_allow_rebind(s);
    if (os::socket_bind(s, loopback(port)) == 0 && os::socket_listen(s, 5) == 0) return s;
    os::socket_close(s);
  }
  return os::kNoSocket;
}

void send_all(int32_t s, const std::string& bytes) {
  os::socket_send(s, bytes.data(), static_cast<int32_t>(bytes.size()));
}

std::string receive_line(int32_t s) {
  std::string line;
  char c = 0;
  while (os::socket_receive(s, &c, 1, 0) == 1 && c != '\n') line += c;
  return line;
}

// The peer's sockets need the system's socket services (Winsock) for the whole
// test: the program's own start-up and shutdown start and stop them once more.
class SocketPeers : public ::testing::Test {
 protected:
  void SetUp() override { os::start_services(); }
  void TearDown() override { os::stop_services(); }
};

TEST_F(SocketPeers, ProgramClientReadsWhatARealServerSends) {
  int port = 0;
  const int32_t listener = listen_somewhere(48100, port);
  ASSERT_NE(listener, os::kNoSocket);
  std::string heard;
  std::thread server([&] {
    const int32_t c = os::socket_accept(listener);
    send_all(c, std::string("a\0b\n", 4) + "x\r\n" + "\xC8");
    heard = receive_line(c);  // the program's answer, then the server closes
    os::socket_close(c);
  });
  const auto run = run_program(
      ".code\n"
      "    declare Socket[0]\n"
      "    long[0] = Socket[0].connect(\"127.0.0.1\", " + std::to_string(port) + ")\n"
      "    print \"[\" + Socket[0].readline(long[0]) + \"]\", stay\n"
      "    print Socket[0].lastcount\n"
      "    print len(Socket[0].readline(long[0])), stay\n"
      "    print Socket[0].lastcount\n"
      "    print Socket[0].readbyte(long[0]), stay\n"
      "    print Socket[0].lastcount\n"
      "    Socket[0].sendline long[0], \"thanks\"\n"
      "    print Socket[0].readbyte(long[0]), stay\n"  // the server has closed
      "    print Socket[0].lastcount\n"
      "    Socket[0].close long[0]\n"
      "    end\n");
  server.join();
  os::socket_close(listener);
  EXPECT_EQ(run.err, "");
  // After the server has closed no byte arrives: -1, not the 200 from before.
  EXPECT_EQ(run.out, "[ab]2\r\n22\r\n2001\r\n-10\r\n");
  EXPECT_EQ(heard, "thanks");
}

// A line the server ends by closing keeps every byte; a send count beyond
// the data sends zero bytes after it, a count below 1 sends nothing.
TEST_F(SocketPeers, LastLineAndPaddedSends) {
  int port = 0;
  const int32_t listener = listen_somewhere(48250, port);
  ASSERT_NE(listener, os::kNoSocket);
  std::string heard;
  std::thread server([&] {
    const int32_t c = os::socket_accept(listener);
    heard = receive_line(c);  // the program's sends, up to its line feed
    send_all(c, "first\ntail");
    os::socket_close(c);
  });
  const auto run = run_program(
      ".code\n"
      "    declare Socket[0]\n"
      "    long[0] = Socket[0].connect(\"127.0.0.1\", " + std::to_string(port) + ")\n"
      "    Socket[0].send long[0], \"ab\", 5\n"
      "    print Socket[0].lastcount\n"
      "    Socket[0].send long[0], \"cd\", 0\n"
      "    print Socket[0].lastcount\n"
      "    Socket[0].sendline long[0], \"end\"\n"
      "    print Socket[0].readline(long[0]), stay\n"
      "    print Socket[0].lastcount\n"
      "    print Socket[0].readline(long[0]), stay\n"
      "    print Socket[0].lastcount\n"
      "    print \"[\" + Socket[0].readline(long[0]) + \"]\", stay\n"
      "    print Socket[0].lastcount\n"
      "    Socket[0].close long[0]\n"
      "    end\n");
  server.join();
  os::socket_close(listener);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "5\r\n0\r\nfirst5\r\ntail4\r\n[]-1\r\n");
  EXPECT_EQ(heard, std::string("ab\0\0\0end", 8));
}

TEST_F(SocketPeers, ProgramServerAnswersARealClient) {
  // A free port for the program: found here and given up again.
  int port = 0;
  const int32_t probe = listen_somewhere(48400, port);
  ASSERT_NE(probe, os::kNoSocket);
  os::socket_close(probe);
  std::string answer;
  std::thread client([&] {
    // The program listens once it runs: try for up to ten seconds, with a
    // new socket each time, as Winsock wants after a refused connect.
    int32_t s = os::kNoSocket;
    for (int tries = 0; tries < 200; ++tries) {
      s = os::socket_open(os::kInternetFamily, 1, 0);
      if (os::socket_connect(s, loopback(port)) == 0) break;
      os::socket_close(s);
      s = os::kNoSocket;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    send_all(s, "hello\r\n");
    answer = receive_line(s);
    os::socket_close(s);
  });
  const auto run = run_program(
      ".code\n"
      "    declare Socket[1]\n"
      "    declare str[0]\n"
      "    long[0] = Socket[1].listen(" + std::to_string(port) + ")\n"
      "    long[1] = Socket[1].accept(long[0])\n"
      "    print Socket[1].peeraddress(long[1])\n"
      "    str[0] = Socket[1].readline(long[1])\n"
      "    print len(str[0])\n"
      "    print Socket[1].sendline(long[1], \"echo: \" + left(str[0], 5))\n"
      "    Socket[1].close long[1]\n"
      "    Socket[1].close long[0]\n"
      "    end\n");
  client.join();
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "127.0.0.1\r\n6\r\n12\r\n");
  EXPECT_EQ(answer, "echo: hello");
}

#if !defined(_WIN32)
// A peer that never sends a line feed cannot grow a line without bound: the
// line stops at 1 MiB and the rest comes with the next receive. (Host only: a
// megabyte received a byte at a time is slow under emulation.)
TEST_F(SocketPeers, LinesStopAtOneMebibyte) {
  int port = 0;
  const int32_t listener = listen_somewhere(48700, port);
  ASSERT_NE(listener, os::kNoSocket);
  std::thread server([&] {
    const int32_t c = os::socket_accept(listener);
    send_all(c, std::string((1 << 20) + 3, 'z') + "\n");
    os::socket_close(c);
  });
  const auto run = run_program(
      ".code\n"
      "    declare Socket[0]\n"
      "    long[0] = Socket[0].connect(\"127.0.0.1\", " + std::to_string(port) + ")\n"
      "    print len(Socket[0].readline(long[0])), stay\n"
      "    print \" \", stay\n"
      "    print Socket[0].lastcount\n"
      "    print Socket[0].readline(long[0]), stay\n"
      "    print Socket[0].lastcount\n"
      "    Socket[0].close long[0]\n"
      "    end\n");
  server.join();
  os::socket_close(listener);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "1048576 1048576\r\nzzz3\r\n");
}

// On a non-blocking socket (made so here with the C library's fcntl) a line
// whose rest has not arrived yields "" with the last count -1; its bytes are
// kept, and a later receive returns the whole line.
TEST_F(SocketPeers, NonBlockingLinesWaitForTheirLineFeed) {
  int port = 0;
  const int32_t listener = listen_somewhere(48800, port);
  ASSERT_NE(listener, os::kNoSocket);
  std::thread server([&] {
    const int32_t c = os::socket_accept(listener);
    send_all(c, "par");
    receive_line(c);  // the program has seen the first part
    send_all(c, "tial\nnext\n");
    receive_line(c);
    os::socket_close(c);
  });
  const auto run = run_program(
      ".code\n"
      "    declare Socket[0]\n"
      "    declare str[0]\n"
      "    long[0] = Socket[0].connect(\"127.0.0.1\", " + std::to_string(port) + ")\n"
      "    libcall \"libc.so.6\".\"fcntl\"(long: long[0], long: 4, long: 2048)\n"
      "    long[1] = 0\n"
      "wait_first:\n"  // until the peer's first bytes are here
      "    long[1] = long[1] + 1\n"
      "    jumpz Socket[0].ready(long[0]) = 0, first_here\n"
      "    jumpz long[1] <= 10000000, first_here\n"
      "    jump wait_first\n"
      "first_here:\n"
      "    print \"[\" + Socket[0].readline(long[0]) + \"]\", stay\n"
      "    print Socket[0].lastcount\n"
      "    Socket[0].sendline long[0], \"more\"\n"
      "    long[1] = 0\n"
      "wait_rest:\n"
      "    long[1] = long[1] + 1\n"
      "    str[0] = Socket[0].readline(long[0])\n"
      "    jumpz Socket[0].lastcount = -1, rest_here\n"
      "    jumpz long[1] <= 10000000, rest_here\n"
      "    jump wait_rest\n"
      "rest_here:\n"
      "    print str[0], stay\n"
      "    print Socket[0].lastcount\n"
      "    Socket[0].sendline long[0], \"done\"\n"
      "    Socket[0].close long[0]\n"
      "    end\n");
  server.join();
  os::socket_close(listener);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "[]-1\r\npartial7\r\n");
}
#endif

}  // namespace
}  // namespace tailrun
