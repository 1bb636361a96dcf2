/*
 * Keeps the entries in a vector searched from the front, comparing names with ASCII case folding;
 * open adds an entry only when find misses, so at most one entry matches any name, and forget and
 * release_all are the only ways entries leave.
 */
#include "native/library_cache.hpp"

#include <algorithm>

namespace tailrun {

namespace {

// Only the ASCII letters a to z are folded; every other byte, including non-ASCII ones, compares
// as it is.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool same_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return upper(x) == upper(y); });
}

}  // namespace

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = upper(c);
  return out;
}

const LibraryCache::Entry* LibraryCache::find(std::string_view name) const {
  for (const Entry& e : entries_)
    if (same_name(e.name, name)) return &e;
  return nullptr;
}

os::LibraryHandle LibraryCache::open(const std::string& name, const std::string& load_name) {
  if (const Entry* e = find(name)) return e->handle;
  // A failed load is stored too, as a null handle, so later opens of the same name return null
  // without loading again.
  entries_.push_back(Entry{name, os::load_library(load_name)});
  return entries_.back().handle;
}

void LibraryCache::forget(std::string_view name) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return same_name(e.name, name); });
  if (it != entries_.end()) entries_.erase(it);
}

void LibraryCache::release_all() {
  for (const Entry& e : entries_) os::free_library(e.handle);
  entries_.clear();
}

}  // namespace tailrun
