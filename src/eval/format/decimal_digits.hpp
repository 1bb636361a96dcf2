// The decimal digits of a double, as every number format lays them out. The digits are
// produced from the exact binary value with integer arithmetic only (std::to_chars), so
// the result is the same on x87 and SSE targets.
#pragma once

#include <string>

namespace tailrun {

// The most significant digits a number keeps before any format rounds it further.
inline constexpr int kMaxSignificantDigits = 18;

struct DecimalDigits {
  bool negative = false;
  // The number of digits before the decimal point: 123.4 has 3, 0.0123 has -1.
  int exponent = 0;
  // Significant digits without trailing zeros; empty for zero.
  std::string digits;

  bool is_zero() const { return digits.empty(); }
  // The digit at [index] counted from the first significant digit, '0' outside the string.
  char digit_at(long long index) const;
};

// The exact value of the finite [value], rounded half to even to at most 18 significant
// digits. Zero (of either sign) gives no digits, exponent 0 and no minus.
DecimalDigits reduce_to_significant_digits(double value);

// Keeps the first [keep] digits: a following digit of 5 or more rounds the last kept
// digit up, away from zero. [keep] of 0 keeps nothing but may round up to a single 1 at
// the next exponent; a negative [keep] leaves zero.
void round_to_digits(DecimalDigits& number, long long keep);

}  // namespace tailrun
