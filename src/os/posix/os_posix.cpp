#include <cerrno>
#include <climits>
#include <pthread.h>
#include <unistd.h>

#include "base/error.hpp"
#include "os/os.hpp"
#include "os/posix/terminal.hpp"

namespace tailrun::os {

std::string executable_path() {
  char buffer[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<size_t>(n));
}

void start_services() {}
void stop_services() {}

static bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

void write_stdout(std::string_view bytes) {
  if (const std::optional<int> error = write_to_terminal(bytes)) {
    if (*error != 0) raise_io_error(*error);
    return;
  }
  if (!write_all(STDOUT_FILENO, bytes)) raise_io_error(errno);
}

void write_stderr(std::string_view bytes) { write_all(STDERR_FILENO, bytes); }

void exit_process(int code) {
  restore_terminal();
  _exit(code);
}

int run_on_large_stack(const std::function<int()>& body) {
  struct Call {
    const std::function<int()>* body;
    int result;
  } call{&body, 1};
  pthread_attr_t attr;
  pthread_attr_init(&attr);
  pthread_attr_setstacksize(&attr, size_t{256} << 20);
  pthread_t thread;
  auto entry = [](void* p) -> void* {
    auto* c = static_cast<Call*>(p);
    c->result = (*c->body)();
    return nullptr;
  };
  if (pthread_create(&thread, &attr, entry, &call) != 0) return body();
  pthread_join(thread, nullptr);
  pthread_attr_destroy(&attr);
  return call.result;
}

}  // namespace tailrun::os
