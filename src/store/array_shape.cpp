#include "store/array_shape.hpp"

#include "base/numeric.hpp"

namespace tailrun {

namespace {

// 32-bit arithmetic that wraps as the processor's does, without overflow.
int32_t wrap_add(int32_t x, int32_t y) {
  return static_cast<int32_t>(static_cast<uint32_t>(x) + static_cast<uint32_t>(y));
}
int32_t wrap_mul(int32_t x, int32_t y) {
  return static_cast<int32_t>(static_cast<uint32_t>(x) * static_cast<uint32_t>(y));
}

}  // namespace

ArrayShape make_shape(std::span<const Bounds> dims) {
  if (dims.size() > static_cast<size_t>(kMaxDimensions)) raise_dimensions(dims.size());
  ArrayShape shape;
  double total = 1.0;
  for (const Bounds& bounds : dims) {
    int d = shape.dimensions++;
    if (bounds.b) {
      double width = *bounds.b - bounds.a + 1;
      total *= width;
      shape.neg_lower[d] = wrap_mul(trunc32(bounds.a), -1);
      shape.extent[d] = trunc32(width);
    } else {
      shape.neg_lower[d] = 0;
      shape.extent[d] = wrap_add(trunc32(bounds.a), 1);
      total *= bounds.a + 1;
    }
  }
  // Each multiplier is the product of the extents from its dimension on.
  for (int k = shape.dimensions - 1; k >= 0; --k) {
    int32_t rest = k + 1 < shape.dimensions ? shape.multiplier[k + 1] : 1;
    shape.multiplier[k] = wrap_mul(shape.extent[k], rest);
  }
  shape.count = trunc32(total);
  return shape;
}

int64_t element_offset(const ArrayDescriptor& d, std::span<const double> subscripts) {
  if (subscripts.size() > static_cast<size_t>(kMaxDimensions)) {
    raise_dimensions(subscripts.size());
  }
  if (subscripts.empty()) return 0;
  // 64-bit unsigned sums wrap instead of overflowing; the stores reject any
  // position outside themselves.
  uint64_t offset = 0;
  size_t last = subscripts.size() - 1;
  for (size_t i = 0; i < last; ++i) {
    int64_t s = int64_t{trunc32(subscripts[i])} + d.neg_lower[i];
    offset += static_cast<uint64_t>(s) * static_cast<uint64_t>(int64_t{d.multiplier[i + 1]});
  }
  offset += static_cast<uint64_t>(int64_t{trunc32(subscripts[last])} + d.neg_lower[last]);
  return static_cast<int64_t>(offset);
}

}  // namespace tailrun
