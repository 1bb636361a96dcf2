// Conversions from the doubles that expressions produce to the integers that
// stores, indexes and operands need. Out-of-range values raise the invalid
// operation error instead of wrapping; narrower types then keep the low bits.
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <cstdint>

#include "base/error.hpp"

namespace tailrun {

inline bool fits_int32(double v) { return v >= -2147483648.0 && v < 2147483648.0; }

// The processor's truncating conversion: values outside the int32 range and
// NaN give INT32_MIN (the "integer indefinite"), where a plain cast would be
// undefined.
inline int32_t convert_truncating(double v) { return _mm_cvttsd_si32(_mm_set_sd(v)); }

// Toward zero, into a signed 32-bit integer.
inline int32_t trunc32(double v) {
  const int32_t whole = convert_truncating(v);
  if (whole != INT32_MIN) [[likely]]
    return whole;
  // Exactly the values whose integer part fits; NaN fails the test too.
  if (!(v > -2147483649.0 && v < 2147483648.0)) raise(kInvalidFloatOp);
  return whole;
}

// To the nearest integer, halves to even, into a signed 32-bit integer.
inline int32_t round32(double v) {
  const int32_t whole = convert_truncating(v);
  if (whole == v) [[likely]]
    return whole;                // already integral and in range: the common case
  double r = std::nearbyint(v);  // the default rounding mode rounds halves to even
  if (!fits_int32(r)) raise(kInvalidFloatOp);
  return static_cast<int32_t>(r);
}

// The checks that follow every floating-point operation that can fail.
inline double checked_result(double v) {
  if (!std::isfinite(v)) [[unlikely]]
    raise(std::isnan(v) ? kInvalidFloatOp : kFloatOverflow);
  return v;
}

}  // namespace tailrun
