// The mathematical functions, number reading and the random numbers.
#include <cmath>

#include "base/error.hpp"
#include "base/numeric.hpp"
#include "eval/builtin_fns.hpp"
#include "eval/format/number_reading.hpp"
#include "eval/random.hpp"
#include "eval/tokens.hpp"
#include "image/outside_access.hpp"
#include "image/program_clock.hpp"
#include "os/os.hpp"

namespace tailrun {

namespace {

// The processor's trigonometric instructions give up at 2^63; so do we, the
// same on every target, with 0.
constexpr double kTrigLimit = 0x1p63;

double trig(double x, double (*f)(double)) {
  if (std::isnan(x)) raise(kInvalidFloatOp);
  if (std::fabs(x) >= kTrigLimit) return 0;
  return checked_result(f(x));
}

// The integer that x rounds to by `f` (ceiling or floor), as a signed 32-bit value.
double rounded_to_int32(double x, double (*f)(double)) {
  const double r = f(x);
  if (!fits_int32(r)) raise(kInvalidFloatOp);
  return r;
}

void arc(EvalState& s, double x, bool sine) {
  if (!(std::fabs(x) <= 1)) raise(kInvalidFloatOp);
  const double c = std::sqrt(1 - x * x);
  s.push_number(sine ? std::atan2(x, c) : std::atan2(c, x));
}

}  // namespace

void seed_random_from_clock(Runtime& rt) {
  rt.random_state = static_cast<uint32_t>(program_utc_milliseconds_of_day(rt));
}

void fn_val(Runtime& rt, EvalState& s) {
  s.push_number(number_from_text(eval_text(rt), rt.format.decimal_separator));
}

void fn_abs(Runtime& rt, EvalState& s) { s.push_number(std::fabs(eval_number(rt))); }
void fn_cos(Runtime& rt, EvalState& s) { s.push_number(trig(eval_number(rt), std::cos)); }
void fn_sin(Runtime& rt, EvalState& s) { s.push_number(trig(eval_number(rt), std::sin)); }
void fn_tan(Runtime& rt, EvalState& s) { s.push_number(trig(eval_number(rt), std::tan)); }
void fn_atn(Runtime& rt, EvalState& s) { s.push_number(std::atan(eval_number(rt))); }

void fn_sqr(Runtime& rt, EvalState& s) {
  const double x = eval_number(rt);
  if (x < 0) raise(kInvalidFloatOp);
  s.push_number(std::sqrt(x));
}

void fn_exp(Runtime& rt, EvalState& s) { s.push_number(checked_result(std::exp(eval_number(rt)))); }

void fn_log(Runtime& rt, EvalState& s) {
  const double x = eval_number(rt);
  if (x == 0) raise(kFloatDivByZero);
  if (x < 0) raise(kInvalidFloatOp);
  s.push_number(checked_result(std::log(x)));
}

void fn_int(Runtime& rt, EvalState& s) { s.push_number(std::trunc(eval_number(rt))); }

void fn_frac(Runtime& rt, EvalState& s) {
  const double x = eval_number(rt);
  s.push_number(checked_result(x - std::trunc(x)));
}

void fn_sgn(Runtime& rt, EvalState& s) {
  const double x = eval_number(rt);
  s.push_number(x > 0 ? 1 : (x < 0 ? -1 : 0));
}

void fn_rounded(Runtime& rt, EvalState& s) { s.push_number(trunc32(eval_number(rt) + 0.5)); }

void fn_asin(Runtime& rt, EvalState& s) { arc(s, eval_number(rt), true); }
void fn_acos(Runtime& rt, EvalState& s) { arc(s, eval_number(rt), false); }

void fn_ceil(Runtime& rt, EvalState& s) {
  s.push_number(rounded_to_int32(eval_number(rt), std::ceil));
}

void fn_floor(Runtime& rt, EvalState& s) {
  s.push_number(rounded_to_int32(eval_number(rt), std::floor));
}

void fn_rgb(Runtime& rt, EvalState& s) {
  const uint32_t r = static_cast<uint32_t>(eval_round(rt));
  const uint32_t g = static_cast<uint32_t>(eval_round(rt));
  const uint32_t b = static_cast<uint32_t>(eval_round(rt));
  s.push_number(static_cast<int32_t>(r | (g << 8) | (b << 16)));
}

void fn_num(Runtime& rt, EvalState& s) { s.push_number(eval_number(rt)); }

// Port input needs input/output privilege, which no current system grants a
// user program; like the port statements, the functions do nothing and read 0.
void fn_port_input(Runtime& rt, EvalState& s) {
  eval_round(rt);
  s.push_number(0);
}

void fn_rnd(Runtime& rt, EvalState& s) {
  if (rt.code.u8() == kEndTag) {
    s.push_number(random_fraction(rt));
    return;
  }
  s.push_number(random_below(rt, eval_round(rt)));
}

}  // namespace tailrun
