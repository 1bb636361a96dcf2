// The state of native interoperability, one per runtime: structures, the
// libraries a program has loaded, and the subroutines registered as callbacks.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "native/library_cache.hpp"
#include "native/structure_list.hpp"

namespace tailrun {

inline constexpr int kCallbackTrampolines = 7;  // native argument counts 0 to 6

struct Native {
  // The constructing thread becomes the runtime thread: it holds the runtime
  // lock from now until the destructor, which runs on the same thread.
  Native();
  ~Native();
  Native(const Native&) = delete;
  Native& operator=(const Native&) = delete;

  StructureList structures;
  LibraryCache libraries;
  // Subroutine positions registered per native argument count; they only grow.
  std::array<std::vector<int32_t>, kCallbackTrampolines> callbacks;
  // An error that escaped a callback while a library was running: the library
  // call raises it once the library returns.
  std::exception_ptr callback_error;
  // The runtime's floating-point settings, set again while a callback runs.
  os::FloatControl float_control;
  // The last error the previous library call left (0 before the first).
  uint32_t last_error = 0;
};

}  // namespace tailrun
