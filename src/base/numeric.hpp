// Conversions from the doubles that expressions produce to the integers that
// stores, indexes and operands need. Out-of-range values raise the invalid
// operation error instead of wrapping; narrower types then keep the low bits.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/error.hpp"

namespace tailrun {

inline bool fits_int32(double v) { return v >= -2147483648.0 && v < 2147483648.0; }

// Toward zero, into a signed 32-bit integer.
inline int32_t trunc32(double v) {
  // Exactly the values whose integer part fits; NaN fails the test too.
  if (!(v > -2147483649.0 && v < 2147483648.0)) raise(kInvalidFloatOp);
  return static_cast<int32_t>(v);  // the conversion truncates toward zero
}

// To the nearest integer, halves to even, into a signed 32-bit integer.
inline int32_t round32(double v) {
  if (v >= -2147483648.0 && v <= 2147483647.0) {
    const int32_t whole = static_cast<int32_t>(v);
    if (whole == v) return whole;  // already integral: the common case
  }
  double r = std::nearbyint(v);  // the default rounding mode rounds halves to even
  if (!fits_int32(r)) raise(kInvalidFloatOp);
  return static_cast<int32_t>(r);
}

// The checks that follow every floating-point operation that can fail.
inline double checked_result(double v) {
  if (std::isnan(v)) raise(kInvalidFloatOp);
  if (std::isinf(v)) raise(kFloatOverflow);
  return v;
}

}  // namespace tailrun
