/*
 * Serves line reads and byte reads from one pending string, refilled through the caller's raw
 * read.
 */
#include "os/input_buffer.hpp"

#include "base/error.hpp"

namespace tailrun::os {

bool InputBuffer::read_line(std::string& line) {
  size_t searched = 0;
  for (;;) {
    const size_t end = pending_.find('\n', searched);
    if (end != std::string::npos) {
      // A CR is dropped only when it sits directly before the LF.
      line.assign(pending_, 0, end > 0 && pending_[end - 1] == '\r' ? end - 1 : end);
      pending_.erase(0, end + 1);
      return true;
    }
    searched = pending_.size();
    char chunk[kChunk];
    int error = 0;
    const int64_t n = read_(chunk, sizeof chunk, error);
    if (n < 0) raise_io_error(error);
    if (n == 0) {
      if (pending_.empty()) {
        line.clear();
        return false;
      }
      // At the end of input a last line without LF is returned whole; a CR at its end stays.
      line.swap(pending_);
      pending_.clear();
      return true;
    }
    pending_.append(chunk, static_cast<size_t>(n));
  }
}

std::optional<std::string> InputBuffer::read_bytes(size_t count) {
  if (count == 0) return std::string();
  if (!pending_.empty()) {
    // Buffered bytes are returned alone, even if fewer than count, without a further read.
    std::string out = pending_.substr(0, count);
    pending_.erase(0, out.size());
    return out;
  }
  std::string out(count, '\0');
  int error = 0;
  const int64_t n = read_(out.data(), count, error);
  if (n < 0) return std::nullopt;
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace tailrun::os
