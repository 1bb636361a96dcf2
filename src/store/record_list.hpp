// The list-based stores: strings, fixed-string records and Variant records.
// Items are addressed by index; an index outside the list raises the list's
// index error, and growth stops at a fixed limit instead of exhausting memory.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

// A fixed-string variable: its text and its declared length.
struct TFixString {
  std::string text;
  int32_t length = 1;
};

// A Variant: an integer (kind 0), a text (kind 6), or an 80-bit float (kind 3,
// and any other kind when read). Only the field that the kind selects matters.
struct VariantRecord {
  static constexpr uint8_t kInteger = 0;
  static constexpr uint8_t kFloat = 3;
  static constexpr uint8_t kText = 6;

  uint8_t kind = kInteger;
  int32_t integer = 0;
  long double real = 0;
  std::string text;
};

static_assert(std::numeric_limits<long double>::digits == 64,
              "Variant floats are the 80-bit extended type");

template <typename T>
class RecordList {
 public:
  int64_t count() const { return static_cast<int64_t>(items_.size()); }

  T& at(int64_t i) {
    if (i < 0 || i >= count()) raise_list_index(i);
    return items_[static_cast<size_t>(i)];
  }
  const T& at(int64_t i) const {
    if (i < 0 || i >= count()) raise_list_index(i);
    return items_[static_cast<size_t>(i)];
  }

  // Item i, or null when there is none; raises nothing.
  T* find(int64_t i) { return i >= 0 && i < count() ? &items_[static_cast<size_t>(i)] : nullptr; }

  // Appends n copies of `item` (nothing when n <= 0).
  void append(int64_t n, const T& item) {
    if (n <= 0) return;
    check_growth(n);
    items_.insert(items_.end(), static_cast<size_t>(n), item);
  }

  // Appends make(item) for each item from `from` to the end, in order;
  // returns how many were appended.
  template <typename Make>
  int64_t append_from(int64_t from, Make make) {
    if (from < 0 || from >= count()) return 0;
    int64_t n = count() - from;
    check_growth(n);
    items_.reserve(items_.size() + static_cast<size_t>(n));  // keeps the sources in place
    for (int64_t i = 0; i < n; ++i) items_.push_back(make(items_[static_cast<size_t>(from + i)]));
    return n;
  }

  // Grows the list with `item` until it holds index i, so that at(i) exists
  // whenever i >= 0.
  void grow_to_hold(int64_t i, const T& item) { append(i + 1 - count(), item); }

 private:
  void check_growth(int64_t n) const {
    if (n > kMaxListItems - count()) raise(kOutOfMemory);
  }

  std::vector<T> items_;
};

using StringStore = RecordList<std::string>;
using FixedStringStore = RecordList<TFixString>;
using VariantStore = RecordList<VariantRecord>;

}  // namespace tailrun
