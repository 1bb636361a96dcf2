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

double arc(double x, bool of_sine) {
  if (!(std::fabs(x) <= 1)) raise(kInvalidFloatOp);
  const double c = std::sqrt(1 - x * x);
  return of_sine ? std::atan2(x, c) : std::atan2(c, x);
}

}  // namespace

void seed_random_from_clock(Runtime& rt) {
  rt.random_state = static_cast<uint32_t>(program_utc_milliseconds_of_day(rt));
}

void fn_val(Runtime& rt, EvalState& s) {
  s.push_number(number_from_text(eval_text(rt), rt.format.decimal_separator));
}

TAILRUN_REGCALL double absolute(double x) { return std::fabs(x); }
TAILRUN_REGCALL double cosine(double x) { return trig(x, std::cos); }
TAILRUN_REGCALL double sine(double x) { return trig(x, std::sin); }
TAILRUN_REGCALL double tangent(double x) { return trig(x, std::tan); }
TAILRUN_REGCALL double arc_tangent(double x) { return std::atan(x); }

TAILRUN_REGCALL double square_root(double x) {
  if (x < 0) raise(kInvalidFloatOp);
  return std::sqrt(x);
}

TAILRUN_REGCALL double exponential(double x) { return checked_result(std::exp(x)); }

TAILRUN_REGCALL double logarithm(double x) {
  if (x == 0) raise(kFloatDivByZero);
  if (x < 0) raise(kInvalidFloatOp);
  return checked_result(std::log(x));
}

TAILRUN_REGCALL double truncated(double x) { return std::trunc(x); }
TAILRUN_REGCALL double fractional_part(double x) { return checked_result(x - std::trunc(x)); }
TAILRUN_REGCALL double sign(double x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
TAILRUN_REGCALL double rounded_half_up(double x) { return trunc32(x + 0.5); }
TAILRUN_REGCALL double arc_sine(double x) { return arc(x, true); }
TAILRUN_REGCALL double arc_cosine(double x) { return arc(x, false); }
TAILRUN_REGCALL double ceiling(double x) { return rounded_to_int32(x, std::ceil); }
TAILRUN_REGCALL double floor_of(double x) { return rounded_to_int32(x, std::floor); }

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
