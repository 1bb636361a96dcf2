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

inline int64_t numeric_element_position(const Stores& stores, VarType t, int32_t number,
                                        const double* at, int count) {
  if (number < 0 || number > kMaxArrayNumber || count > 2)
    return stores.element_index(t, number, std::span<const double>(at, count));
  const ArrayDescriptor& d =
      stores.descriptors[static_cast<size_t>(t)][static_cast<size_t>(number)];
  // The wrapping sums of element_offset, the subscripts converted in order.
  uint64_t offset = static_cast<uint64_t>(int64_t{trunc32(at[0])} + d.neg_lower[0]);
  if (count == 2) {
    const int64_t last = int64_t{trunc32(at[1])} + d.neg_lower[1];
    offset = offset * static_cast<uint64_t>(int64_t{d.multiplier[1]}) + static_cast<uint64_t>(last);
  }
  const uint64_t size = static_cast<uint64_t>(element_size(t));
  return static_cast<int64_t>(static_cast<uint64_t>(int64_t{d.base}) + offset * size);
}

}  // namespace tailrun
