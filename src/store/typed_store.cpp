/*
 * Out-of-line parts of TypedStore. room_at is where the byte vector grows, so its checks on
 * negative positions and on kMaxStoreBytes cover every write past the end and every append_zeros.
 */
#include "store/typed_store.hpp"

#include <algorithm>

#include "base/error.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

int64_t TypedStore::append_zeros(int64_t n) {
  int64_t start = size();
  if (n > 0) room_at(start, n);
  return start;
}

void TypedStore::copy_within(int64_t from, int64_t to, int64_t n) {
  if (n <= 0) return;
  std::memmove(bytes_.data() + to, bytes_.data() + from, static_cast<size_t>(n));
}

// Only the bytes that lie inside the store are delivered; `out` is already zero.
void TypedStore::load_partial(int64_t pos, void* out, int64_t n) const {
  // Example: pos -2, n 4 on a 10-byte store copies bytes 0 and 1 into the third and fourth bytes
  // of `out`, leaving the first two zero.
  if (pos >= size() || pos <= -n) return;
  int64_t first = std::max<int64_t>(pos, 0);
  int64_t last = std::min<int64_t>(pos + n, size());
  std::memcpy(static_cast<uint8_t*>(out) + (first - pos), bytes_.data() + first,
              static_cast<size_t>(last - first));
}

uint8_t* TypedStore::room_at(int64_t pos, int64_t n) {
  if (pos < 0) raise_store_position(pos);
  // Compared as pos > limit - n, so the sum pos + n is never formed before the test.
  if (pos > kMaxStoreBytes - n) raise(kOutOfMemory);
  if (pos + n > size()) bytes_.resize(static_cast<size_t>(pos + n), 0);
  return bytes_.data() + pos;
}

}  // namespace tailrun
