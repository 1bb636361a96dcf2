/*
 * Keeps a list of text items compared without regard to case, either in the order they were added
 * or, while sorted_ is set, in compare_text order. While the list is sorted, add keeps the order
 * by inserting at the binary-search position from find, and insert and put are refused. Turning
 * sorting on sorts the existing items. The duplicates mode is consulted only when adding to a
 * sorted list. set_text, split_into and join_items turn the list into text and back, and the first
 * two go through add, so they obey the same ordering and duplicates rules.
 */
#include "services/string_list.hpp"

#include <algorithm>

#include "base/error.hpp"
#include "os/os.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

namespace {

[[noreturn]] void raise_sorted() { raise("Operation not allowed on sorted list"); }

}  // namespace

int compare_text(std::string_view a, std::string_view b) {
  return os::compare_text_ignoring_case(a, b);
}

const std::string& StringListObject::at(int64_t i) const {
  if (i < 0 || i >= count()) raise_list_index(i);
  return items_[static_cast<size_t>(i)];
}

Duplicates StringListObject::duplicates() const {
  // Mode 0 ignores a duplicate and 2 raises; 1 and any other stored value, such as 7, accept it.
  if (duplicates_mode == 0) return Duplicates::Ignore;
  if (duplicates_mode == 2) return Duplicates::Error;
  return Duplicates::Accept;
}

void StringListObject::set_sorted(bool on) {
  // Items are sorted only when sorting turns from off to on; setting it on again leaves the order
  // unchanged.
  if (on && !sorted_) sort();
  sorted_ = on;
}

bool StringListObject::find(std::string_view text, size_t& at) const {
  size_t lo = 0, hi = items_.size();
  bool found = false;
  while (lo < hi) {
    // Lower-bound search: for a, B, b, c and the text "b", the search finds equal items at 2 and
    // then at 1, and returns at = 1.
    const size_t mid = lo + (hi - lo) / 2;
    const int c = compare_text(items_[mid], text);
    if (c < 0) {
      lo = mid + 1;
    } else {
      if (c == 0) found = true;
      hi = mid;  // the first of equal items
    }
  }
  at = lo;
  return found;
}

void StringListObject::add(std::string text) {
  if (static_cast<int64_t>(items_.size()) >= kMaxListItems) raise(kOutOfMemory);
  if (!sorted_) {
    items_.push_back(std::move(text));
    return;
  }
  size_t at = 0;
  if (find(text, at)) {
    if (duplicates() == Duplicates::Ignore) return;
    if (duplicates() == Duplicates::Error) raise("String list does not allow duplicates");
  }
  // An accepted duplicate goes before the first equal item.
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(text));
}

void StringListObject::insert(int64_t index, std::string text) {
  if (sorted_) raise_sorted();
  if (index < 0 || index > count()) raise_list_index(index);
  if (static_cast<int64_t>(items_.size()) >= kMaxListItems) raise(kOutOfMemory);
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index), std::move(text));
}

void StringListObject::put(int64_t index, std::string text) {
  if (sorted_) raise_sorted();
  if (index < 0 || index >= count()) raise_list_index(index);
  items_[static_cast<size_t>(index)] = std::move(text);
}

void StringListObject::remove(int64_t index) {
  if (index < 0 || index >= count()) raise_list_index(index);
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
}

void StringListObject::exchange(int64_t i, int64_t j) {
  if (i < 0 || i >= count()) raise_list_index(i);
  if (j < 0 || j >= count()) raise_list_index(j);
  std::swap(items_[static_cast<size_t>(i)], items_[static_cast<size_t>(j)]);
}

void StringListObject::sort() {
  std::stable_sort(items_.begin(), items_.end(), [](const std::string& a, const std::string& b) {
    return compare_text(a, b) < 0;
  });
}

int32_t StringListObject::index_of(std::string_view text) const {
  if (sorted_) {
    size_t at = 0;
    return find(text, at) ? static_cast<int32_t>(at) : -1;
  }
  // An unsorted list is searched linearly, so the lowest matching index is returned here as well.
  for (size_t i = 0; i < items_.size(); ++i)
    if (compare_text(items_[i], text) == 0) return static_cast<int32_t>(i);
  return -1;
}

void StringListObject::set_text(std::string_view text) {
  items_.clear();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') ++end;
    add(std::string(text.substr(start, end - start)));
    if (end < text.size() && text[end] == '\r') ++end;
    if (end < text.size() && text[end] == '\n') ++end;
    // "x\r\r" gives "x" and an empty item, while "a\r\n" gives only "a": a final line ending adds
    // no empty item.
    start = end;
  }
}

std::string StringListObject::text() const {
  std::string out;
  for (const std::string& item : items_) {
    out += item;
    out += "\r\n";
  }
  return out;
}

int32_t split_into(StringListObject& list, std::string_view text, std::string_view separator) {
  // An empty separator adds nothing and counts 0 pieces.
  if (separator.empty()) return 0;
  int32_t pieces = 0;
  for (size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator)) {
    list.add(std::string(text.substr(0, at)));
    text.remove_prefix(at + separator.size());
    ++pieces;
  }
  // Only non-empty trailing text becomes a piece, so "a,,b," split by "," adds "a", "" and "b" and
  // returns 3.
  if (!text.empty()) {
    list.add(std::string(text));
    ++pieces;
  }
  // The count includes pieces that an Ignore-mode sorted list dropped in add.
  return pieces;
}

std::string join_items(const StringListObject& list, int32_t from, int32_t to,
                       std::string_view separator) {
  // A too-large end is clamped to the last index, so from 0 to 10 over a, b, c joins all three.
  if (to > list.count() - 1) to = list.count() - 1;
  std::string out;
  for (int32_t i = from; i < to; ++i) {
    out += list.at(i);
    out += separator;
  }
  // Items from "from" up to "to" minus one are followed by the separator, then item "to" ends the
  // text; when from is past to, only item "to" is returned.
  out += list.at(to);
  return out;
}

}  // namespace tailrun
