// Calls of library functions named by the program: the operands (library and
// function names, argument count, result type, arguments), the library and
// function lookup, the call itself on one of two paths, and the copy of the
// argument values into the next frame's parameter slots.
#pragma once

#include <string>

#include "runtime/runtime.hpp"

namespace tailrun {

// The value form delivers a result of the type its operands name; the
// statement form has no result type and ignores the function's result.
enum class LibraryForm : uint8_t { Value, Statement };

struct LibraryResult {
  double number = 0;
  std::string text;
};

// Reads one call's operands at the code stream's position and performs it.
// A library or function that cannot be found is reported in a message; the
// arguments are then read and dropped and the result is 0 and "".
LibraryResult call_library(Runtime& rt, LibraryForm form);

// Frees every library still in the cache (at shutdown).
void release_libraries(Runtime& rt);

}  // namespace tailrun
