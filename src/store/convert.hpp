// Conversions between expression values and stored variables: numbers as a
// numeric VarType stores them, fixed-string texts cut and padded to their
// declared length, and Variants as the value written to them decides.
// Every conversion completes before anything is stored, so a conversion
// error leaves the variable as it was.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

#include "base/error.hpp"
#include "base/numeric.hpp"
#include "store/record_list.hpp"
#include "store/typed_store.hpp"
#include "store/value.hpp"
#include "store/var_type.hpp"

namespace tailrun {

// Rounds to the nearest single; a finite value beyond the single range
// raises the overflow error. Compared in double, so the x87's extended
// registers cannot hide the overflow.
inline float to_single(double v) {
  constexpr double kFirstOverflow = 0x1.ffffffp127;  // halfway from FLT_MAX to 2^128
  if (std::isfinite(v) && std::fabs(v) >= kFirstOverflow) raise(kFloatOverflow);
  return static_cast<float>(v);
}

// The value of the numeric variable of `type` at byte `pos`.
[[gnu::always_inline]] inline double load_number(const TypedStore& store, VarType type, int64_t pos) {
  switch (type) {
    case VarType::kByte:
      return store.load<uint8_t>(pos);
    case VarType::kShort:
      return store.load<int16_t>(pos);
    case VarType::kLong:
    case VarType::kDword:  // all 32 bits set read as -1
      return store.load<int32_t>(pos);
    case VarType::kWord:
      return store.load<uint16_t>(pos);
    case VarType::kSingle:
      return store.load<float>(pos);
    case VarType::kDouble:
      return store.load<double>(pos);
    default:
      return 0;
  }
}

// Stores `v` as `type` at byte `pos`: integers truncated toward zero, the
// narrow ones keeping their low bits.
inline void store_number(TypedStore& store, VarType type, int64_t pos, double v) {
  switch (type) {
    case VarType::kByte:
      store.store(pos, static_cast<uint8_t>(trunc32(v)));
      break;
    case VarType::kShort:
      store.store(pos, static_cast<int16_t>(trunc32(v)));
      break;
    case VarType::kWord:
      store.store(pos, static_cast<uint16_t>(trunc32(v)));
      break;
    case VarType::kLong:
    case VarType::kDword:
      store.store(pos, trunc32(v));
      break;
    case VarType::kSingle:
      store.store(pos, to_single(v));
      break;
    case VarType::kDouble:
      store.store(pos, v);
      break;
    default:
      break;
  }
}

// The fixed string's value: its text, padded with spaces up to the declared
// length; a longer text is not cut.
std::string padded_text(const TFixString& f);

// The text becomes the first (declared length) bytes of `s`.
void assign_text(TFixString& f, const std::string& s);

// Declares the record with length n: its text becomes n spaces.
void make_blank(TFixString& f, int32_t n);
TFixString blank_fixed_string(int32_t n);

// A declared length as the declaration's expression gives it, truncated.
int32_t declared_length(double v);

// kind 0 delivers the integer, kind 6 the text, any other kind the float.
Value read_variant(const VariantRecord& r);

// A string becomes kind 6 (text up to its first NUL, as a zero-terminated
// copy keeps it); a number with a fractional part kind 3; any other number
// kind 0 with the truncated integer.
void write_variant(VariantRecord& r, const Value& v);

void set_variant_integer(VariantRecord& r, int32_t n);

}  // namespace tailrun
