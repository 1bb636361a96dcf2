// Runtime errors. Every failure the language defines travels as a RuntimeError
// carrying the system's exact message text; the main program's uncaught error
// ends the process with that message on standard error.
#pragma once

#include <stdexcept>
#include <string>

namespace tailrun {

class RuntimeError : public std::runtime_error {
 public:
  explicit RuntimeError(const std::string& message) : std::runtime_error(message) {}
};

// The messages of the floating-point and integer arithmetic checks.
inline constexpr const char* kInvalidFloatOp = "Invalid floating point operation";
inline constexpr const char* kFloatDivByZero = "Floating point division by zero";
inline constexpr const char* kFloatOverflow = "Floating point overflow";
inline constexpr const char* kDivisionByZero = "Division by zero";

[[noreturn]] inline void raise(const std::string& message) { throw RuntimeError(message); }
// The same for a fixed message, out of line: the arithmetic checks raise it
// from the interpreter's hottest code.
[[noreturn, gnu::cold]] void raise(const char* message);

// "I/O error %d" with the operating system's error number.
[[noreturn]] inline void raise_io_error(int code) {
  throw RuntimeError("I/O error " + std::to_string(code));
}

}  // namespace tailrun
