// The return stack: where each running call goes back to. Every routine call
// pushes onto it, so a push is a store and a test, and growing is out of line
// (a vector's push_back would bring its reallocation into every caller).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tailrun {

class ReturnStack {
 public:
  void push_back(int32_t position) {
    if (size_ == entries_.size()) [[unlikely]]
      grow();
    entries_[size_++] = position;
  }
  void pop_back() { --size_; }
  int32_t back() const { return entries_[size_ - 1]; }
  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  // Keeps the first `n` entries; entries added read 0.
  void resize(size_t n) {
    if (n > entries_.size()) entries_.resize(n);
    for (size_t i = size_; i < n; ++i) entries_[i] = 0;
    size_ = n;
  }

 private:
  [[gnu::noinline]] void grow() { entries_.resize(entries_.empty() ? 64 : entries_.size() * 2); }

  std::vector<int32_t> entries_;
  size_t size_ = 0;
};

}  // namespace tailrun
