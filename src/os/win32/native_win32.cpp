// Libraries through LoadLibrary, and faults caught around the guarded code:
// by a structured exception handler registered on the stack in the i386
// product, by a vectored handler in the 64-bit test build.
//
// The i386 guard is a small routine: it registers an exception frame on its
// own stack and calls the body. When the body (or a library it calls) makes
// an access the system refuses, the handler unwinds the frames registered
// below the guard (RtlUnwind, so every library's own handlers see the unwind
// and the chain stays sound) and resumes the guard routine with its saved
// stack, which then returns 1. Nothing of ours unwinds with C++ exceptions
// through these frames: the body is plain code or a library call.
#include <windows.h>

#include "os/native.hpp"
#include "os/os.hpp"

namespace tailrun::os {

namespace {

struct GuardState;

// The innermost guard of the calling thread, in the system's thread storage:
// C++ thread_local goes through the threads library, which misbehaves once a
// thread that a library created has used it. Reading the slot would clear the
// thread's last error, which belongs to the library being called.
const DWORD g_guard_slot = TlsAlloc();

GuardState* current_guard() {
  const DWORD error = GetLastError();
  auto* guard = static_cast<GuardState*>(TlsGetValue(g_guard_slot));
  SetLastError(error);
  return guard;
}

void set_current_guard(GuardState* guard) { TlsSetValue(g_guard_slot, guard); }

}  // namespace

}  // namespace tailrun::os

#if defined(__i386__)

namespace tailrun::os {

namespace {

// What the handler reports back to the guard that owns the registration.
struct GuardState {
  Fault fault;
};

// The registration the guard routine builds: the system's two fields, then ours.
struct Registration {
  Registration* next;
  void* handler;
  GuardState* state;
};

}  // namespace

}  // namespace tailrun::os

extern "C" int tailrun_guarded_call(void (*body)(void*), void* context, void* state);
extern "C" __attribute__((noreturn)) void tailrun_guard_unwind(void* registration,
                                                               EXCEPTION_RECORD* record,
                                                               void* rtl_unwind);
extern "C" EXCEPTION_DISPOSITION __cdecl tailrun_guard_handler(EXCEPTION_RECORD* record,
                                                               void* frame, CONTEXT* context,
                                                               void* dispatcher);

// tailrun_guarded_call(body, context, state): frame pointer, the three saved
// registers and the caller's x87 control word (at ebp-16), then the
// registration {next, handler, state} at ebp-28, linked in at fs:0.
// tailrun_guard_unwind(registration, record, RtlUnwind): unwinds the frames
// below the registration, then restores the guard's stack and frame pointer
// from the registration's address and leaves through the guard's epilogue
// with result 1. RtlUnwind may change every register but esp, so nothing is
// kept in registers across it.
asm(R"(
    .text
    .globl _tailrun_guarded_call
_tailrun_guarded_call:
    pushl %ebp
    movl  %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    subl  $4, %esp
    fnstcw (%esp)
    pushl 16(%ebp)
    pushl $_tailrun_guard_handler
    pushl %fs:0
    movl  %esp, %fs:0
    pushl 12(%ebp)
    call  *8(%ebp)
    leal  -28(%ebp), %esp
    xorl  %eax, %eax
Ltailrun_guard_done:
    popl  %fs:0
    addl  $12, %esp
    popl  %edi
    popl  %esi
    popl  %ebx
    popl  %ebp
    ret

    .globl _tailrun_guard_unwind
_tailrun_guard_unwind:
    movl  4(%esp), %eax
    movl  8(%esp), %ecx
    movl  12(%esp), %edx
    pushl %eax
    pushl $0
    pushl %ecx
    pushl $Ltailrun_unwound
    pushl %eax
    call  *%edx
Ltailrun_unwound:
    popl  %eax
    movl  %eax, %esp
    leal  28(%eax), %ebp
    cld
    fninit
    fldcw -16(%ebp)
    movl  $1, %eax
    jmp   Ltailrun_guard_done
)");

extern "C" EXCEPTION_DISPOSITION __cdecl tailrun_guard_handler(EXCEPTION_RECORD* record,
                                                               void* frame, CONTEXT*, void*) {
  using tailrun::os::Registration;
  if (record->ExceptionFlags & (EXCEPTION_UNWINDING | EXCEPTION_EXIT_UNWIND))
    return ExceptionContinueSearch;
  if (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION &&
      record->ExceptionCode != EXCEPTION_IN_PAGE_ERROR)
    return ExceptionContinueSearch;
  auto* registration = static_cast<Registration*>(frame);
  tailrun::os::GuardState* state = registration->state;
  if (state != tailrun::os::current_guard()) return ExceptionContinueSearch;  // suspended: not ours
  tailrun::os::Fault& fault = state->fault;
  fault.code_address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record->ExceptionAddress));
  if (record->NumberParameters >= 2) {
    fault.write = record->ExceptionInformation[0] == 1;
    fault.data_address = static_cast<uint32_t>(record->ExceptionInformation[1]);
  }
  tailrun_guard_unwind(frame, record, reinterpret_cast<void*>(&RtlUnwind));
}

namespace tailrun::os {

bool run_guarded(void (*body)(void*), void* context, Fault& fault) {
  GuardState state;
  GuardState* const outer = current_guard();
  set_current_guard(&state);
  const int faulted = tailrun_guarded_call(body, context, &state);
  set_current_guard(outer);
  if (faulted == 0) return true;
  fault = state.fault;
  return false;
}

}  // namespace tailrun::os

#else

namespace tailrun::os {

namespace {

// On x86-64 the guard is a vectored handler: a refused access inside a guarded
// region resumes the guard's own frame at the point its __builtin_setjmp
// marked, with the stack and frame pointers saved there. The abandoned frames
// are plain code, so nothing needs unwinding.
struct GuardState {
  void* resume[5];
  Fault fault;
};

LONG CALLBACK on_fault(EXCEPTION_POINTERS* info) {
  const EXCEPTION_RECORD* record = info->ExceptionRecord;
  GuardState* state = current_guard();
  if (state == nullptr || (record->ExceptionCode != EXCEPTION_ACCESS_VIOLATION &&
                           record->ExceptionCode != EXCEPTION_IN_PAGE_ERROR))
    return EXCEPTION_CONTINUE_SEARCH;
  Fault& fault = state->fault;
  fault.code_address = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(record->ExceptionAddress));
  if (record->NumberParameters >= 2) {
    fault.write = record->ExceptionInformation[0] == 1;
    fault.data_address = static_cast<uint32_t>(record->ExceptionInformation[1]);
  }
  CONTEXT* c = info->ContextRecord;
  c->Rbp = reinterpret_cast<DWORD64>(state->resume[0]);
  c->Rip = reinterpret_cast<DWORD64>(state->resume[1]);
  c->Rsp = reinterpret_cast<DWORD64>(state->resume[2]);
  return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

__attribute__((noinline)) bool run_guarded(void (*body)(void*), void* context, Fault& fault) {
  static void* const handler = AddVectoredExceptionHandler(1, on_fault);
  (void)handler;
  GuardState state;
  GuardState* const outer = current_guard();
  if (__builtin_setjmp(state.resume) == 0) {
    set_current_guard(&state);
    body(context);
    set_current_guard(outer);
    return true;
  }
  set_current_guard(outer);
  fault = state.fault;
  return false;
}

}  // namespace tailrun::os

#endif

namespace tailrun::os {

GuardSuspension::GuardSuspension() : suspended_(current_guard()) { set_current_guard(nullptr); }
GuardSuspension::~GuardSuspension() { set_current_guard(static_cast<GuardState*>(suspended_)); }

namespace {

bool has_path(const std::string& name) { return name.find_first_of("\\/:") != std::string::npos; }

std::string message_title() {
  std::string path = executable_path();
  const size_t slash = path.find_last_of("\\/");
  if (slash != std::string::npos) path.erase(0, slash + 1);
  const size_t dot = path.find_last_of('.');
  if (dot != std::string::npos && dot > 0) path.erase(dot);
  return path;
}

}  // namespace

LibraryHandle load_library(const std::string& name) {
  // Takes the current directory out of the search for bare names; what is
  // left is the executable's folder, the system folders, then PATH.
  static const bool current_directory_removed = SetDllDirectoryA("") != 0;
  (void)current_directory_removed;
  if (name.empty()) return nullptr;
  const UINT previous_mode = SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);
  HMODULE module = nullptr;
  if (has_path(name)) {
    // Used as given: a relative path counts from the current directory, and
    // the library's own dependencies are looked for beside it.
    char full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameA(name.c_str(), sizeof full, full, nullptr);
    const std::string path = n > 0 && n < sizeof full ? std::string(full, n) : name;
    module = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  } else {
    module = LoadLibraryA(name.c_str());
  }
  SetErrorMode(previous_mode);
  return module;
}

void* find_function(LibraryHandle library, const std::string& name) {
  if (library == nullptr || name.empty()) return nullptr;
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name.c_str()));
}

void free_library(LibraryHandle library) {
  if (library != nullptr) FreeLibrary(static_cast<HMODULE>(library));
}

uint32_t last_error() { return GetLastError(); }
void set_last_error(uint32_t value) { SetLastError(value); }

int32_t module_instance() {
  return static_cast<int32_t>(reinterpret_cast<uintptr_t>(GetModuleHandleA(nullptr)));
}

void show_message(std::string_view text) {
  const std::string body(text);
  MessageBoxA(nullptr, body.c_str(), message_title().c_str(), MB_OK | MB_TASKMODAL);
}

}  // namespace tailrun::os
