// Reads little-endian values from the image bytes at a position of its own,
// without moving the code stream: the decoders of expressions and statements
// look ahead with it. Callers ask has(n) before each take.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace tailrun {

class ImageReader {
 public:
  ImageReader(const std::vector<uint8_t>& bytes, int64_t pos) : bytes_(bytes), pos_(pos) {}
  int64_t position() const { return pos_; }
  void set_position(int64_t p) { pos_ = p; }
  bool has(int64_t n) const { return pos_ >= 0 && pos_ <= static_cast<int64_t>(bytes_.size()) - n; }
  uint8_t peek() const { return bytes_[static_cast<size_t>(pos_)]; }
  template <typename T>
  T take() {
    T v;
    std::memcpy(&v, bytes_.data() + pos_, sizeof(T));
    pos_ += sizeof(T);
    return v;
  }

 private:
  const std::vector<uint8_t>& bytes_;
  int64_t pos_;
};

}  // namespace tailrun
