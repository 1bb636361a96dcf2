// Numbers written as text: the short general form, hexadecimal and binary
// digits, base conversion, the formatted number and the format function.
#include <cmath>
#include <vector>

#include "base/error.hpp"
#include "base/numeric.hpp"
#include "eval/builtin_args.hpp"
#include "eval/builtin_fns.hpp"
#include "eval/format/format_function.hpp"
#include "eval/format/number_format.hpp"
#include "eval/format/regional_settings.hpp"
#include "eval/text_algorithms.hpp"
#include "eval/tokens.hpp"

namespace tailrun {

namespace {

// The low 32 bits of x rounded (half to even) to a 64-bit integer.
uint32_t low_32_bits(double x) {
  const double r = std::nearbyint(x);
  if (!(r >= -0x1p63 && r < 0x1p63)) raise(kInvalidFloatOp);
  return static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(r)));
}

// The format settings with the system's regional settings, read on first use:
// reading the locale data costs start-up time that most programs never need.
const FormatSettings& regional_format(Runtime& rt) {
  if (!rt.regional_settings_read) {
    rt.format = with_regional_settings(rt.format, os::regional_settings());
    rt.regional_settings_read = true;
  }
  return rt.format;
}

// The kind an argument takes when the format text gives its slot none: a
// text, an integer when the number is one, else a float.
FormatArgKind kind_of_value(const ArgValue& v) {
  if (v.is_string()) return FormatArgKind::kText;
  if (v.number == std::trunc(v.number) && fits_int32(v.number)) return FormatArgKind::kInteger;
  return FormatArgKind::kFloat;
}

}  // namespace

void fn_str(Runtime& rt, EvalState& s) {
  s.push_string(short_general_text(eval_number(rt), rt.format));
}

void fn_hex(Runtime& rt, EvalState& s) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  uint32_t v = low_32_bits(eval_number(rt));
  std::string out(8, '0');
  for (int i = 7; i >= 0; --i, v >>= 4) out[static_cast<size_t>(i)] = kDigits[v & 15];
  s.push_string(out);
}

void fn_bin(Runtime& rt, EvalState& s) {
  std::string out;
  for (uint32_t v = low_32_bits(eval_number(rt)); v != 0; v >>= 1)
    out.insert(out.begin(), static_cast<char>('0' + (v & 1)));
  s.push_string(out);
}

void fn_convbase(Runtime& rt, EvalState& s) {
  const std::string text = eval_text(rt);
  const int32_t from = eval_round(rt);
  s.push_string(convert_base(text, from, eval_round(rt)));
}

void fn_formatnum(Runtime& rt, EvalState& s) {
  const double x = eval_number(rt);
  const int32_t format = eval_trunc(rt);
  const int32_t precision = eval_trunc(rt);
  s.push_string(formatted_number_text(x, format, precision, eval_trunc(rt), regional_format(rt)));
}

// The format text, then the arguments as a list. Each argument is stored by
// the kind that the format text gives its slot; there are 50 slots.
void fn_format(Runtime& rt, EvalState& s) {
  const std::string format = eval_text(rt);
  const std::vector<FormatArgKind> kinds = format_arg_kinds(format);
  std::vector<FormatArg> args;
  while (rt.code.u8() != kEndTag && !rt.code.at_end()) {
    if (args.size() == kMaxFormatArgs) raise("More than 50 format arguments");
    ArgValue v = eval_arg(rt);
    const FormatArgKind kind = args.size() < kinds.size() ? kinds[args.size()] : kind_of_value(v);
    args.push_back(make_format_arg(kind, v.number, std::move(v.text)));
  }
  s.push_string(format_text(format, args, regional_format(rt)));
}

}  // namespace tailrun
