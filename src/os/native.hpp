// The operating-system side of native interoperability: loading libraries,
// calling their functions with a hand-built argument list, running code that
// may touch memory the system refuses, and the conventions of callbacks.
// os/win32/ and os/posix/ implement the platform parts; the call thunk is the
// same i386 code on both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tailrun::os {

// Callbacks that native code calls: the standard convention of the platform's
// libraries, stdcall (callee pops) on Windows and cdecl on the Linux host.
#if defined(_WIN32)
#define TAILRUN_CALLBACK __attribute__((stdcall))
#else
#define TAILRUN_CALLBACK
#endif

// ---- Libraries

using LibraryHandle = void*;

// Loads a library. A bare name is searched for in the executable's folder,
// then the system's folders (and the search path), never in the current
// directory; a name with a path is used as given. Null when it fails.
LibraryHandle load_library(const std::string& name);

// The exported function `name`, or null.
void* find_function(LibraryHandle library, const std::string& name);

void free_library(LibraryHandle library);

// The running program's module instance handle, as a 32-bit number.
int32_t module_instance();

// ---- Guarded execution

// What the system reported about a refused memory access.
struct Fault {
  uint32_t code_address = 0;  // the instruction that faulted
  uint32_t data_address = 0;  // the address it tried to use
  bool write = false;
};

// Runs body(context). True when it returned normally; false, with `fault`
// filled in, when it made an access the system refused: execution then
// resumes here and the body's frames are abandoned, so a body must hold no
// object with a destructor across anything that can fault. Guards nest.
bool run_guarded(void (*body)(void*), void* context, Fault& fault);

// While runtime code runs inside a guarded region (a callback from a library
// that a guarded call entered), a fault there is the runtime's own and must
// not be taken for the library's: the guard is suspended meanwhile.
class GuardSuspension {
 public:
  GuardSuspension();
  ~GuardSuspension();
  GuardSuspension(const GuardSuspension&) = delete;
  GuardSuspension& operator=(const GuardSuspension&) = delete;

 private:
  void* suspended_;
};

// ---- Calls

// Library calls and callbacks are i386 code: the 64-bit Windows test build and
// the analysis builds for other processors have none, and say so.
#if defined(__i386__)
inline constexpr bool kNativeCalls = true;
#else
inline constexpr bool kNativeCalls = false;
#endif
inline constexpr const char* kNeedsNativeCalls = "Library calls need the 32-bit runtime";

// The registers a native function returns in.
struct NativeResult {
  uint32_t value = 0;  // eax
  uint32_t high = 0;   // edx
  double real = 0;     // st(0), when the function left a value there
  int32_t has_real = 0;
};

// Calls `function` with `count` 32-bit words as its stack arguments, the first
// word at the lowest address. The stack pointer and the floating-point control
// word are restored afterwards, so standard-call and C functions both work and
// a library cannot leave the runtime's arithmetic changed. Not guarded.
NativeResult call_function(void* function, const uint32_t* words, int count);

// The floating-point settings a library may change: the x87 control word and
// the SSE control and status register (the runtime computes with SSE doubles).
struct FloatControl {
  uint16_t x87 = 0;
  uint32_t sse = 0;
};

inline FloatControl float_control() {
  FloatControl c;
  asm volatile("fnstcw %0" : "=m"(c.x87));
  asm volatile("stmxcsr %0" : "=m"(c.sse));
  return c;
}

// Sets both; pending x87 exception flags are cleared first.
inline void set_float_control(const FloatControl& c) {
  asm volatile("fnclex\n\tfldcw %0" : : "m"(c.x87));
  asm volatile("ldmxcsr %0" : : "m"(c.sse));
}

// The calling thread's last-error value, which libraries leave for their
// callers: GetLastError on Windows, errno elsewhere.
uint32_t last_error();
void set_last_error(uint32_t value);

// ---- Messages

// A plain modal message box on Windows; a line on standard error elsewhere.
void show_message(std::string_view text);

}  // namespace tailrun::os
