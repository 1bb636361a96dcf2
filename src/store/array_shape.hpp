// Array layout: the descriptor that places an array in its store, the shape
// a dimension list gives it, and the offset of an element from its
// subscripts. Object arrays and structure arrays use the same descriptor
// with their own element rule.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "store/store_limits.hpp"

namespace tailrun {

struct ArrayDescriptor {
  // The first element's position in the ArrayStore: a byte position for the
  // numeric VarTypes, a list index otherwise.
  int32_t base = 0;
  // Minus the lower bound of each dimension (0 when only the upper bound is given).
  std::array<int32_t, kMaxDimensions> neg_lower{};
  // Entry d is the product of the extents from dimension d to the last, so
  // entry d + 1 is the step of a subscript in dimension d.
  std::array<int32_t, kMaxDimensions> multiplier{};
};

// One entry of a dimension list, as evaluated: `a` alone is the upper bound
// (the lower bound is 0); with `b`, the bounds are a to b.
struct Bounds {
  double a = 0;
  std::optional<double> b;
};

// What a dimension list makes of an array: the descriptor fields (all but
// the base) and the number of elements to allocate.
struct ArrayShape {
  int dimensions = 0;
  std::array<int32_t, kMaxDimensions> neg_lower{};
  std::array<int32_t, kMaxDimensions> extent{1, 1, 1, 1, 1};
  std::array<int32_t, kMaxDimensions> multiplier{1, 1, 1, 1, 1};
  // Truncated from the product of the extents taken as doubles, so
  // fractional bounds count as written: bounds 0 to 2.5 give 3.
  int32_t count = 1;

  ArrayDescriptor descriptor(int32_t base) const {
    return ArrayDescriptor{base, neg_lower, multiplier};
  }
};

// The shape of a dimension list; more than 5 dimensions raise an error, and
// an element count outside the 32-bit range the invalid-operation error.
ArrayShape make_shape(std::span<const Bounds> dims);

// The offset, in elements from the base, of the element with these
// subscripts (truncated toward zero). Subscripts are not checked against the
// bounds; more than 5 raise an error and none address the first element.
int64_t element_offset(const ArrayDescriptor& d, std::span<const double> subscripts);

}  // namespace tailrun
