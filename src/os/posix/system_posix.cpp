// Directories, files, the environment and other programs on POSIX systems.
// There are no window messages and no sound output here.
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <vector>

#include "base/error.hpp"
#include "os/command_line.hpp"
#include "os/posix/terminal.hpp"
#include "os/system.hpp"

namespace tailrun::os {

int change_directory(const std::string& path) { return ::chdir(path.c_str()) == 0 ? 0 : errno; }

int change_drive(const std::string&) { raise("Drive letters are not available on this system"); }

bool create_directory(const std::string& path) { return ::mkdir(path.c_str(), 0777) == 0; }

bool remove_directory(const std::string& path) { return ::rmdir(path.c_str()) == 0; }

bool delete_file(const std::string& path) {
  struct stat st;
  if (::lstat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(path.c_str()) == 0;
}

bool move_file(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) return false;
  // File systems that cannot refuse to replace: look first.
  struct stat st;
  if (::lstat(to.c_str(), &st) == 0) return false;
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool write_whole_file(const std::string& path, const std::string& bytes) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return false;
  std::string_view left = bytes;
  while (!left.empty()) {
    const ssize_t n = ::write(fd, left.data(), left.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;
    left.remove_prefix(static_cast<size_t>(n));
  }
  return ::close(fd) == 0 && left.empty();
}

bool set_environment_variable(const std::string& name, const std::string& value) {
  if (name.empty() || name.find('=') != std::string::npos) return false;
  return ::setenv(name.c_str(), value.c_str(), 1) == 0;
}

namespace {

std::optional<std::string> existing_file(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) return path;
  return std::nullopt;
}

// The file a program name runs: a path as it is, a bare name from the search path.
std::optional<std::string> program_path(const std::string& name) {
  if (name.empty()) return std::nullopt;
  if (name.find('/') != std::string::npos) return name;
  const char* search = std::getenv("PATH");
  std::string_view dirs = search ? search : "/usr/local/bin:/usr/bin:/bin";
  while (true) {
    const size_t colon = dirs.find(':');
    std::string dir(dirs.substr(0, colon));
    const std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
    if (existing_file(candidate) && ::access(candidate.c_str(), X_OK) == 0) return candidate;
    if (colon == std::string_view::npos) return std::nullopt;
    dirs.remove_prefix(colon + 1);
  }
}

// Starts the program with its arguments; the child's pid, or -1. An exec that
// fails in the child is reported through a pipe that the exec closes.
pid_t spawn(const std::string& path, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(report[0]);
    ::execv(path.c_str(), argv.data());
    const int error = errno;
    const ssize_t ignored = ::write(report[1], &error, sizeof error);
    (void)ignored;
    ::_exit(127);
  }
  ::close(report[1]);
  int error = 0;
  ssize_t n;
  do n = pid > 0 ? ::read(report[0], &error, sizeof error) : 0;
  while (n < 0 && errno == EINTR);
  ::close(report[0]);
  if (pid < 0) return -1;
  if (n > 0) {
    ::waitpid(pid, nullptr, 0);
    return -1;
  }
  return pid;
}

pid_t start(const std::string& command_line) {
  const ProgramCommand command = choose_program(command_line, existing_file);
  std::vector<std::string> args = split_command_line(command.command_line);
  if (args.empty()) return -1;
  const std::optional<std::string> path =
      command.program.empty() ? program_path(args[0]) : command.program;
  if (!path) return -1;
  return spawn(*path, args);
}

// Children that run on their own are reaped once they have ended.
std::vector<pid_t>& running_children() {
  static std::vector<pid_t> children;
  return children;
}

void reap_ended_children() {
  auto& children = running_children();
  std::erase_if(children, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
}

}  // namespace

int32_t start_program(const std::string& command_line, int) {
  reap_ended_children();
  const pid_t pid = start(command_line);
  if (pid <= 0) return 0;
  running_children().push_back(pid);
  return pid;
}

bool run_program_and_wait(const std::string& command_line) {
  // The program gets the terminal as the runtime found it.
  restore_terminal();
  const pid_t pid = start(command_line);
  if (pid > 0) {
    while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
    }
  }
  resume_terminal();
  return pid > 0;
}

void play_sound_file(const std::string& name, uint32_t) {
  if (name.empty()) return;  // stopping: nothing is playing
  raise("Playing sounds is not available on this system");
}

void play_sound_memory(const std::string&, uint32_t) {
  raise("Playing sounds is not available on this system");
}

// The host has no window system: no message is ever pending.
void process_messages() {}

void discard_window_message(int32_t, int32_t) {
  raise("Window messages are not available on this system");
}

void send_window_message(int32_t, int32_t, int32_t, int32_t) {
  raise("Window messages are not available on this system");
}

void post_window_message(int32_t, int32_t, int32_t, int32_t) {
  raise("Window messages are not available on this system");
}

}  // namespace tailrun::os
