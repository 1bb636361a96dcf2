/*
 * Supplies process-level services on POSIX: the executable's path from /proc/self/exe, writes to
 * standard output and error, process exit, and running a function on a separately mapped stack.
 * Standard output is offered to write_to_terminal first; only when that returns an empty optional
 * are the bytes written straight to the descriptor, and a failure there raises an I/O error, while
 * standard error drops failures. exit_process restores the terminal before _exit, which runs no
 * static destructors and flushes no stdio buffers. run_on_large_stack hands its body to the new
 * context through the file-level current_call pointer, saved and restored around the switch.
 */
#include <sys/mman.h>
#include <ucontext.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "base/error.hpp"
#include "os/os.hpp"
#include "os/posix/terminal.hpp"

namespace tailrun::os {

std::string executable_path() {
  char buffer[PATH_MAX];
  // readlink writes no terminating null, so the string is built from the returned length; a
  // failure or an empty result gives an empty path.
  ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (n <= 0) return {};
  return std::string(buffer, static_cast<size_t>(n));
}

void start_services() {}
void stop_services() {}

static bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // A write may take fewer bytes than asked, so the loop drops the written prefix and retries;
    // EINTR retries too, and any other error stops it.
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
  // A value here means the terminal took the bytes; a nonzero value is the error number to raise.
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

namespace {

struct StackCall {
  const std::function<int()>* body;
  int result;
  ucontext_t caller;
};
StackCall* current_call = nullptr;

void run_stack_call() {
  StackCall* call = current_call;
  call->result = (*call->body)();
}

}  // namespace

// The body runs on a stack of its own in the same thread: switching to it
// costs no thread to start and schedule, which every program start would pay.
int run_on_large_stack(const std::function<int()>& body) {
  // 256 MiB of address space; MAP_NORESERVE asks for no memory commitment up front, so only
  // touched pages cost anything.
  const size_t size = size_t{256} << 20;
  void* stack = mmap(nullptr, size, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  // Without the mapping the body still runs, on the caller's own stack.
  if (stack == MAP_FAILED) return body();
  const long page = sysconf(_SC_PAGESIZE);
  mprotect(stack, static_cast<size_t>(page), PROT_NONE);  // an overflow faults, not corrupts
  // The result starts at 1 and is only replaced when the body returns.
  StackCall call{&body, 1, {}};
  ucontext_t callee;
  getcontext(&callee);
  callee.uc_stack.ss_sp = stack;
  callee.uc_stack.ss_size = size;
  // When run_stack_call returns, uc_link resumes call.caller, so swapcontext below returns here
  // and the stack can be unmapped.
  callee.uc_link = &call.caller;
  makecontext(&callee, run_stack_call, 0);
  // The previous pointer is kept so a nested call restores the outer one on return.
  StackCall* outer = current_call;
  current_call = &call;
  swapcontext(&call.caller, &callee);
  current_call = outer;
  munmap(stack, size);
  return call.result;
}

}  // namespace tailrun::os
