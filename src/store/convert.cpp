/*
 * Pads fixed strings on read and cuts them on write, checks a declared length against the
 * fixed-length limit, and reads and writes Variant records by their kind byte. A Variant write
 * sets the field and the kind together.
 */
#include "store/convert.hpp"

#include <algorithm>

#include "store/store_limits.hpp"

namespace tailrun {

std::string padded_text(const TFixString& f) {
  std::string out = f.text;
  // Only the returned copy is padded, and a length of 0 or less pads nothing: length 5 with text
  // "ab" gives "ab   ".
  if (f.length > 0 && out.size() < static_cast<size_t>(f.length)) out.resize(f.length, ' ');
  return out;
}

void assign_text(TFixString& f, const std::string& s) {
  size_t n = f.length > 0 ? static_cast<size_t>(f.length) : 0;
  // A length of 0 or less stores an empty text; length 3 with "hello" keeps "hel".
  f.text.assign(s, 0, std::min(n, s.size()));
}

void make_blank(TFixString& f, int32_t n) {
  f.text.assign(n > 0 ? static_cast<size_t>(n) : 0, ' ');
  f.length = n;
}

TFixString blank_fixed_string(int32_t n) {
  TFixString f;
  make_blank(f, n);
  return f;
}

int32_t declared_length(double v) {
  int32_t n = trunc32(v);
  // Only the upper end is checked, so a negative length passes; the text helpers above treat it as
  // 0.
  if (n > kMaxFixedLength) raise(kOutOfMemory);
  return n;
}

Value read_variant(const VariantRecord& r) {
  switch (r.kind) {
    case VariantRecord::kInteger:
      return Value::from_number(r.integer);
    case VariantRecord::kText:
      return Value::from_text(r.text);
    default:
      return Value::from_number(static_cast<double>(r.real));
  }
}

void write_variant(VariantRecord& r, const Value& v) {
  if (v.is_string) {
    // Without a NUL, find gives npos and the whole text is copied.
    r.text.assign(v.text, 0, v.text.find('\0'));
    r.kind = VariantRecord::kText;
    return;
  }
  // A non-finite number has no fractional part to test; it fails like a truncation.
  if (!std::isfinite(v.number)) raise(kInvalidFloatOp);
  // 2.5 becomes kind 3 holding 2.5; 3.0 takes the integer path below.
  if (v.number != std::trunc(v.number)) {
    r.real = v.number;
    r.kind = VariantRecord::kFloat;
    r.text.clear();
    return;
  }
  set_variant_integer(r, trunc32(v.number));
}

void set_variant_integer(VariantRecord& r, int32_t n) {
  r.integer = n;
  r.kind = VariantRecord::kInteger;
  r.text.clear();
}

}  // namespace tailrun
