// The numeric operators of expressions, shared by the evaluator's stacks and
// the decoded runs (eval/expression_cache.hpp), inline for the latter.
#pragma once

#include <cmath>
#include <cstdint>

#include "base/error.hpp"
#include "base/numeric.hpp"

namespace tailrun {

struct Runtime;

// l raised to r, integral exponents by repeated squaring.
double power(double base, double exponent);
// k with (a * k) mod m = 1, searched downward from m - 1.
int32_t modular_inverse(Runtime& rt, int32_t a, int32_t m);

// Whether comparison `op` (60 to 65) holds for an ordering c (-1, 0 or 1).
inline bool comparison_holds(uint8_t op, int c) {
  switch (op) {
    case 60:
      return c == 0;
    case 61:
      return c != 0;
    case 62:
      return c > 0;
    case 63:
      return c < 0;
    case 64:
      return c >= 0;
    default:
      return c <= 0;
  }
}

inline int compare_numbers(double l, double r) { return l < r ? -1 : (l > r ? 1 : 0); }

// The binary numeric operator `op` (50 to 74 but 53 and 73) applied to l and r;
// codes without an operation give l.
[[gnu::always_inline]] inline double combine_numbers(Runtime& rt, uint8_t op, double l, double r) {
  switch (op) {
    case 54:
      l = checked_result(l + r);
      break;
    case 55:
      l = checked_result(l - r);
      break;
    case 50:
      l = round32(l) & round32(r);
      break;
    case 51:
      l = round32(l) | round32(r);
      break;
    case 52:
      l = round32(l) ^ round32(r);
      break;
    case 56:
      l = checked_result(l * r);
      break;
    case 57:
      if (r == 0) raise(l == 0 || std::isnan(l) ? kInvalidFloatOp : kFloatDivByZero);
      l = checked_result(l / r);
      break;
    case 58:
      l = power(l, r);
      break;
    case 59: {
      int32_t a = round32(l), b = round32(r);
      if (b == 0) raise(kDivisionByZero);
      l = (b == -1) ? 0 : a % b;
      break;
    }
    case 60:
    case 61:
    case 62:
    case 63:
    case 64:
    case 65:
      l = comparison_holds(op, compare_numbers(l, r)) ? -1 : 0;
      break;
    case 70:
      l = static_cast<int32_t>(static_cast<uint32_t>(round32(l)) << (round32(r) & 31));
      break;
    case 71:
      l = static_cast<int32_t>(static_cast<uint32_t>(round32(l)) >> (round32(r) & 31));
      break;
    case 72:
      l = modular_inverse(rt, round32(l), round32(r));
      break;
    case 74: {
      int32_t a = trunc32(l + 0.5), b = trunc32(r + 0.5);
      if (b == 0) raise(kDivisionByZero);
      if (a == INT32_MIN && b == -1) raise("Integer overflow");
      l = a / b;
      break;
    }
    default:
      break;
  }
  return l;
}

}  // namespace tailrun
