// The position of a numeric array element, as Stores::element_index gives
// it, with the descriptor read in place: the decoded statements and
// expressions reach their elements through it. Array numbers outside the
// table and more than two subscripts take element_index itself.
#pragma once

#include <cstdint>
#include <span>

#include "base/numeric.hpp"
#include "store/stores.hpp"

namespace tailrun {

// The wrapping 64-bit sums of element_offset, the subscripts already
// converted to integers.
inline int64_t wide_element_position(const ArrayDescriptor& d, VarType t, const int32_t* at,
                                     int count) {
  uint64_t offset = static_cast<uint64_t>(int64_t{at[0]} + d.neg_lower[0]);
  if (count == 2) {
    const int64_t last = int64_t{at[1]} + d.neg_lower[1];
    offset = offset * static_cast<uint64_t>(int64_t{d.multiplier[1]}) + static_cast<uint64_t>(last);
  }
  const uint64_t size = static_cast<uint64_t>(element_size(t));
  return static_cast<int64_t>(static_cast<uint64_t>(int64_t{d.base}) + offset * size);
}

// The same sums in 32 bits while nothing overflows, when they equal the wide
// ones: the common case, cheaper on 32-bit machines. Machines with 64-bit
// words make the wide sums as cheaply, without the overflow tests.
inline int64_t element_position_of(const ArrayDescriptor& d, VarType t, const int32_t* at,
                                   int count) {
  if constexpr (sizeof(void*) >= sizeof(int64_t)) return wide_element_position(d, t, at, count);
  int32_t offset, last, position;
  if (__builtin_add_overflow(at[0], d.neg_lower[0], &offset)) [[unlikely]]
    return wide_element_position(d, t, at, count);
  if (count == 2 && (__builtin_mul_overflow(offset, d.multiplier[1], &offset) ||
                     __builtin_add_overflow(at[1], d.neg_lower[1], &last) ||
                     __builtin_add_overflow(offset, last, &offset))) [[unlikely]]
    return wide_element_position(d, t, at, count);
  if (__builtin_mul_overflow(offset, static_cast<int32_t>(element_size(t)), &position) ||
      __builtin_add_overflow(position, d.base, &position)) [[unlikely]]
    return wide_element_position(d, t, at, count);
  return position;
}

inline int64_t numeric_element_position(const Stores& stores, VarType t, int32_t number,
                                        const double* at, int count) {
  if (number < 0 || number > kMaxArrayNumber || count > 2)
    return stores.element_index(t, number, std::span<const double>(at, count));
  const ArrayDescriptor& d =
      stores.descriptors[static_cast<size_t>(t)][static_cast<size_t>(number)];
  // The subscripts converted in order.
  int32_t whole[2] = {trunc32(at[0]), 0};
  if (count == 2) whole[1] = trunc32(at[1]);
  return element_position_of(d, t, whole, count);
}

// Subscripts that are integers already (one or two).
inline int64_t numeric_element_position(const Stores& stores, VarType t, int32_t number,
                                        const int32_t* at, int count) {
  if (number < 0 || number > kMaxArrayNumber) {
    const double subscripts[2] = {static_cast<double>(at[0]), static_cast<double>(at[count - 1])};
    return stores.element_index(t, number, std::span<const double>(subscripts, count));
  }
  const ArrayDescriptor& d =
      stores.descriptors[static_cast<size_t>(t)][static_cast<size_t>(number)];
  return element_position_of(d, t, at, count);
}

}  // namespace tailrun
