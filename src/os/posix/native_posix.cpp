// Libraries through dlopen, and faults caught with a SIGSEGV/SIGBUS handler
// that jumps back to the innermost guard of the faulting thread.
#include <dlfcn.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/stat.h>
#include <ucontext.h>

#include <cerrno>
#include <mutex>

#include "os/native.hpp"
#include "os/os.hpp"

namespace tailrun::os {

namespace {

bool is_file(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string executable_folder() {
  std::string path = executable_path();
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// One guarded region: where to jump back to, and what the fault was.
struct GuardFrame {
  sigjmp_buf jump;
  Fault fault;
};

thread_local GuardFrame* t_guard = nullptr;

struct sigaction g_previous_segv;
struct sigaction g_previous_bus;

void on_fault(int signal, siginfo_t* info, void* context) {
  GuardFrame* guard = t_guard;
  if (guard == nullptr) {
    // Not ours: put the previous action back and let the access fault again.
    sigaction(signal, signal == SIGSEGV ? &g_previous_segv : &g_previous_bus, nullptr);
    return;
  }
  const auto* uc = static_cast<const ucontext_t*>(context);
  guard->fault.data_address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(info->si_addr));
#if defined(__x86_64__)
  guard->fault.code_address = static_cast<uint32_t>(uc->uc_mcontext.gregs[REG_RIP]);
#else
  guard->fault.code_address = static_cast<uint32_t>(uc->uc_mcontext.gregs[REG_EIP]);
#endif
  guard->fault.write = (uc->uc_mcontext.gregs[REG_ERR] & 2) != 0;  // page-fault error code
  siglongjmp(guard->jump, 1);
}

void install_fault_handlers() {
  static std::once_flag once;
  std::call_once(once, [] {
    struct sigaction action = {};
    action.sa_sigaction = on_fault;
    action.sa_flags = SA_SIGINFO | SA_NODEFER;  // no mask to restore when jumping out
    sigemptyset(&action.sa_mask);
    sigaction(SIGSEGV, &action, &g_previous_segv);
    sigaction(SIGBUS, &action, &g_previous_bus);
  });
}

}  // namespace

LibraryHandle load_library(const std::string& name) {
  if (name.empty()) return nullptr;
  if (name.find('/') == std::string::npos) {
    // The executable's own folder first; dlopen's own search never looks in
    // the current directory.
    const std::string beside = executable_folder() + name;
    if (is_file(beside))
      if (void* handle = dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL)) return handle;
  }
  return dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* find_function(LibraryHandle library, const std::string& name) {
  if (library == nullptr || name.empty()) return nullptr;
  return dlsym(library, name.c_str());
}

void free_library(LibraryHandle library) {
  if (library != nullptr) dlclose(library);
}

int32_t module_instance() {
  // The dynamic loader's handle of the program itself; the reference it takes
  // is never given back, like the module of a running program.
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(dlopen(nullptr, RTLD_LAZY)));
}

bool run_guarded(void (*body)(void*), void* context, Fault& fault) {
  install_fault_handlers();
  GuardFrame frame;
  GuardFrame* const outer = t_guard;
  if (sigsetjmp(frame.jump, 0) == 0) {
    t_guard = &frame;
    try {
      body(context);
    } catch (...) {
      t_guard = outer;
      throw;
    }
    t_guard = outer;
    return true;
  }
  t_guard = outer;
  asm volatile("" : : : "memory");  // the handler wrote frame.fault behind the compiler's back
  fault = frame.fault;
  return false;
}

GuardSuspension::GuardSuspension() : suspended_(t_guard) { t_guard = nullptr; }
GuardSuspension::~GuardSuspension() { t_guard = static_cast<GuardFrame*>(suspended_); }

uint32_t last_error() { return static_cast<uint32_t>(errno); }
void set_last_error(uint32_t value) { errno = static_cast<int>(value); }

void show_message(std::string_view text) {
  std::string line(text);
  for (char& c : line)
    if (c == '\r') c = '\n';
  write_stderr(line + "\n");
}

}  // namespace tailrun::os
