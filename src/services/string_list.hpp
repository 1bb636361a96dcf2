// String lists (kind 74): lines of text, optionally kept sorted, with the
// platform list's rules for duplicates, sorted lists and indexes. Comparisons
// ignore letter case.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "objects/object_model.hpp"

namespace tailrun {

enum class Duplicates : uint8_t { Ignore = 0, Accept = 1, Error = 2 };

class StringListObject final : public Object {
 public:
  StringListObject() : Object(kStringListKind) {}

  int32_t count() const { return static_cast<int32_t>(items_.size()); }
  const std::string& at(int64_t i) const;  // raises the list's index error
  const std::vector<std::string>& items() const { return items_; }

  uint8_t duplicates_mode = 0;  // as the program set it; see duplicates()
  bool sorted() const { return sorted_; }
  void set_sorted(bool on);

  // At the end, or at its sorted place in a sorted list (where the
  // duplicates mode may refuse it).
  void add(std::string text);
  void insert(int64_t index, std::string text);  // not on a sorted list
  void put(int64_t index, std::string text);     // not on a sorted list
  void remove(int64_t index);
  void exchange(int64_t i, int64_t j);
  void clear() { items_.clear(); }
  void sort();
  // The index of the first item equal to the text (ignoring case), or -1.
  int32_t index_of(std::string_view text) const;

  // Replaces the list by the lines of the text (ended by CR, LF or CR LF).
  void set_text(std::string_view text);
  // Every item followed by CR LF.
  std::string text() const;

 private:
  Duplicates duplicates() const;
  // Binary search of a sorted list: the index of the first equal item or
  // where the text belongs; true when an equal item was found.
  bool find(std::string_view text, size_t& at) const;

  std::vector<std::string> items_;
  bool sorted_ = false;
};

// Compares two texts as the list does: without regard to case, in the
// user's locale where the system offers that. < 0, 0 or > 0.
int compare_text(std::string_view a, std::string_view b);

// The items of a split and the text of a join, as the list members make them.
int32_t split_into(StringListObject& list, std::string_view text, std::string_view separator);
std::string join_items(const StringListObject& list, int32_t from, int32_t to,
                       std::string_view separator);

}  // namespace tailrun
