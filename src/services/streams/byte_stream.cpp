/*
 * Holds the shared write_all and the member bodies of the two stream classes. A file stream hands
 * each call to its os::File and only adds the handling of a refused seek. A memory stream keeps
 * its bytes in a vector with its own position, which may stand past the end or even below zero.
 * Reads stop at the end, and writes grow the block.
 */
#include "services/streams/byte_stream.hpp"

#include <algorithm>
#include <cstring>

#include "base/error.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

void ByteStream::write_all(const void* from, int64_t n) {
  // Zero or negative n writes nothing; any short write raises.
  if (n > 0 && write(from, n) != n) raise("Stream write error");
}

int64_t FileStreamObject::seek(int64_t offset, int origin) {
  const int64_t at = file_->seek(offset, origin);
  // A refused move answers the position that is still current, read back through seek(0, 1).
  if (at < 0) return file_->seek(0, 1);  // a refused move leaves the position
  return at;
}

int64_t MemoryStreamObject::read(void* into, int64_t n) {
  // A position that is negative or at or past the end yields 0 bytes and leaves the position where
  // it is.
  if (n <= 0 || pos_ < 0 || pos_ >= size()) return 0;
  const int64_t k = std::min(n, size() - pos_);
  std::memcpy(into, bytes_.data() + pos_, static_cast<size_t>(k));
  pos_ += k;
  return k;
}

int64_t MemoryStreamObject::write(const void* from, int64_t n) {
  if (n <= 0 || pos_ < 0) return 0;
  // The block grows to cover the write, with any gap zero-filled: size 10, position 15, 3 bytes
  // gives size 18, bytes 10 to 14 zero.
  if (pos_ + n > size()) resize(pos_ + n);
  std::memcpy(bytes_.data() + pos_, from, static_cast<size_t>(n));
  pos_ += n;
  return n;
}

int64_t MemoryStreamObject::seek(int64_t offset, int origin) {
  // Origins other than 1 and 2 count from the start; the sum is not bounds-checked.
  const int64_t from = origin == 1 ? pos_ : origin == 2 ? size() : 0;
  pos_ = from + offset;
  return pos_;
}

void MemoryStreamObject::set_size(int64_t n) {
  resize(std::max<int64_t>(n, 0));
  if (pos_ > size()) pos_ = size();
}

void MemoryStreamObject::clear() {
  // Swapping with an empty vector releases the capacity, which clear() on the vector would keep.
  std::vector<uint8_t>().swap(bytes_);
  pos_ = 0;
}

void MemoryStreamObject::resize(int64_t n) {
  // Sizes above kMaxStoreBytes raise out of memory before any allocation is tried.
  if (n > kMaxStoreBytes) raise(kOutOfMemory);
  bytes_.resize(static_cast<size_t>(n), 0);
}

}  // namespace tailrun
