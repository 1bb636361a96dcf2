// VarType codes: the type of a variable, constant, array or result as the code
// stream names it. Numeric types live in byte stores; the others in lists.
#pragma once

#include <cstdint>

namespace tailrun {

enum class VarType : uint8_t {
  kString = 0,
  kByte = 1,
  kShort = 2,
  kLong = 3,
  kWord = 4,
  kDword = 5,
  kSingle = 6,
  kDouble = 7,
  kFixedString = 8,
  kVariant = 9,
};

inline constexpr int kVarTypeCount = 10;
inline constexpr int kNumericTypeCount = 7;

constexpr bool is_numeric(VarType t) { return t >= VarType::kByte && t <= VarType::kDouble; }

// Bytes per variable or element in a numeric store; list-based types count one item.
constexpr int32_t element_size(VarType t) {
  switch (t) {
    case VarType::kShort:
    case VarType::kWord:
      return 2;
    case VarType::kLong:
    case VarType::kDword:
    case VarType::kSingle:
      return 4;
    case VarType::kDouble:
      return 8;
    default:
      return 1;
  }
}

}  // namespace tailrun
