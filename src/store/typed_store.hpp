// TypedStore: a growable little-endian byte array holding the variables or
// array elements of one numeric VarType. A read past the end delivers zeros
// for the missing bytes, as a store that holds nothing there; a write past
// the end first extends the store with zeros.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>

namespace tailrun {

static_assert(std::endian::native == std::endian::little, "stores keep the host's byte order");

class TypedStore {
 public:
  int64_t size() const { return static_cast<int64_t>(bytes_.size()); }
  uint8_t* data() { return bytes_.data(); }
  const uint8_t* data() const { return bytes_.data(); }

  template <typename T>
  T load(int64_t pos) const {
    static_assert(std::is_trivially_copyable_v<T>);
    if (contains<sizeof(T)>(pos)) [[likely]] {
      T out;
      std::memcpy(&out, bytes_.data() + pos, sizeof(T));
      return out;
    }
    return load_beyond<T>(pos);
  }

  template <typename T>
  void store(int64_t pos, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    uint8_t* at = contains<sizeof(T)>(pos) ? bytes_.data() + pos : room_at(pos, sizeof(T));
    std::memcpy(at, &value, sizeof(T));
  }

  // The same for a position known not to be negative and far below the
  // 64-bit range (a variable's): the bounds test in the machine's own word,
  // which on 32-bit machines saves the 64-bit arithmetic.
  template <typename T>
  T load_at(size_t pos) const {
    static_assert(std::is_trivially_copyable_v<T>);
    if (pos + sizeof(T) <= bytes_.size()) [[likely]] {
      T out;
      std::memcpy(&out, bytes_.data() + pos, sizeof(T));
      return out;
    }
    return load_beyond<T>(static_cast<int64_t>(pos));
  }

  template <typename T>
  void store_at(size_t pos, T value) {
    static_assert(std::is_trivially_copyable_v<T>);
    uint8_t* at = pos + sizeof(T) <= bytes_.size() ? bytes_.data() + pos
                                                   : room_at(static_cast<int64_t>(pos), sizeof(T));
    std::memcpy(at, &value, sizeof(T));
  }

  // The bytes of a T at `pos` when the store holds them all, else null.
  template <typename T>
  uint8_t* bytes_of(size_t pos) {
    return pos + sizeof(T) <= bytes_.size() ? bytes_.data() + pos : nullptr;
  }

  // The T at `pos` into `out` when the store holds all its bytes; false,
  // with nothing read, where load would read zeros out of line.
  template <typename T>
  bool load_held(int64_t pos, T& out) const {
    if (!contains<sizeof(T)>(pos)) return false;
    std::memcpy(&out, bytes_.data() + pos, sizeof(T));
    return true;
  }
  template <typename T>
  bool load_held_at(size_t pos, T& out) const {
    if (pos + sizeof(T) > bytes_.size()) return false;
    std::memcpy(&out, bytes_.data() + pos, sizeof(T));
    return true;
  }

  // Appends n zero bytes (nothing when n <= 0); returns the position of the first.
  int64_t append_zeros(int64_t n);

  // Copies n bytes from `from` to `to`, both wholly inside the store.
  void copy_within(int64_t from, int64_t to, int64_t n);

 private:
  // pos >= 0 && pos + N <= size(), in one unsigned comparison: negative
  // positions turn huge, and the limit is computed in the machine's word
  // (signed, as a vector's size never passes PTRDIFF_MAX).
  template <size_t N>
  bool contains(int64_t pos) const {
    const auto size = static_cast<ptrdiff_t>(bytes_.size());
    const auto n = static_cast<ptrdiff_t>(N);
    return size >= n && static_cast<uint64_t>(pos) <= static_cast<uint64_t>(size - n);
  }
  void load_partial(int64_t pos, void* out, int64_t n) const;
  // Out of line, so that the loads above keep their value in a register.
  template <typename T>
  [[gnu::noinline, gnu::cold]] T load_beyond(int64_t pos) const {
    T out{};
    load_partial(pos, &out, sizeof(T));
    return out;
  }
  // Grows the store to hold n bytes at pos and returns their address; raises
  // when pos is negative or the store would pass its limit.
  uint8_t* room_at(int64_t pos, int64_t n);

  std::vector<uint8_t> bytes_;
};

}  // namespace tailrun
