// Exact conversions between doubles and decimal text from the C library:
// glibc's on Linux, mingw's own (gdtoa, exact) on Windows rather than the
// system's msvcrt, which rounds differently. libstdc++'s to_chars and
// from_chars would give the same results but link their tables for every
// floating type, about a fifth of the runtime's size.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>

namespace tailrun {

// Writes v as d.ddd...e±x with `decimals` digits after the point, correctly
// rounded half to even from its exact value; returns the length (as snprintf).
inline int print_scientific(char* out, size_t size, double v, int decimals) {
#ifdef _WIN32
  return __mingw_snprintf(out, size, "%.*e", decimals, v);
#else
  return std::snprintf(out, size, "%.*e", decimals, v);
#endif
}

// The double nearest to the decimal number at `text` (as strtod: ±inf with
// errno ERANGE above the range, 0 or a subnormal below it); *end is set past
// the characters read.
inline double read_decimal(const char* text, char** end) {
#ifdef _WIN32
  return __mingw_strtod(text, end);
#else
  return std::strtod(text, end);
#endif
}

}  // namespace tailrun
