// The CodeStream: the program image in memory and the one read position that
// every statement, expression and member reader moves. The image comes from
// outside and cannot be validated up front, so every read is bounds-checked:
// a read at or beyond either end delivers nothing and leaves its destination
// unchanged. Positions may be moved anywhere by jumps; only reads are checked.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tailrun {

class CodeStream {
 public:
  CodeStream() = default;
  explicit CodeStream(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

  void assign(std::vector<uint8_t> bytes) {
    bytes_ = std::move(bytes);
    pos_ = 0;
  }
  void clear() { assign({}); }

  int64_t size() const { return static_cast<int64_t>(bytes_.size()); }
  int64_t position() const { return pos_; }
  void set_position(int64_t p) { pos_ = p; }
  void move(int64_t delta) { pos_ += delta; }
  bool at_end() const { return pos_ >= size(); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

  // Each read returns false and leaves `out` unchanged when the bytes are not all there.
  bool read(uint8_t& out) { return read_le(out); }
  bool read(int8_t& out) { return read_le(out); }
  bool read(int16_t& out) { return read_le(out); }
  bool read(uint16_t& out) { return read_le(out); }
  bool read(int32_t& out) { return read_le(out); }
  bool read(uint32_t& out) { return read_le(out); }
  bool read(float& out) { return read_le(out); }
  bool read(double& out) { return read_le(out); }

  // Convenience forms: the value, or 0 when nothing could be read.
  uint8_t u8() { return value<uint8_t>(); }
  int16_t i16() { return value<int16_t>(); }
  uint16_t u16() { return value<uint16_t>(); }
  int32_t i32() { return value<int32_t>(); }

  // Reads n raw bytes; when they are not all there, delivers nothing and moves
  // the reader to the end.
  std::string read_text(int64_t n) {
    if (n <= 0) return {};
    if (pos_ < 0 || pos_ > size() - n) {
      pos_ = std::max(pos_, size());
      return {};
    }
    std::string out(reinterpret_cast<const char*>(bytes_.data() + pos_), static_cast<size_t>(n));
    pos_ += n;
    return out;
  }

 private:
  template <typename T>
  T value() {
    T v = 0;
    read_le(v);
    return v;
  }

  template <typename T>
  bool read_le(T& out) {
    if (pos_ < 0 || pos_ > size() - static_cast<int64_t>(sizeof(T))) {
      pos_ = std::max(pos_, size());  // nothing is delivered; the reader is at the end
      return false;
    }
    std::memcpy(&out, bytes_.data() + pos_, sizeof(T));  // both targets are little-endian
    pos_ += sizeof(T);
    return true;
  }

  std::vector<uint8_t> bytes_;
  int64_t pos_ = 0;
};

}  // namespace tailrun
