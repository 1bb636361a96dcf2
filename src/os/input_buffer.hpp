// Standard input as the runtime reads it: whole lines, and bytes as one read
// delivers them. Both go through one buffer, so that bytes a line read fetched
// beyond its line end are not lost to the next byte read.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace tailrun::os {

class InputBuffer {
 public:
  // Reads at most `capacity` bytes into `out` and returns their count, 0 at
  // the end of the input, or -1 with the system's error number in `error`.
  using RawRead = std::function<int64_t(char* out, size_t capacity, int& error)>;

  explicit InputBuffer(RawRead read) : read_(std::move(read)) {}

  // One line without its line end (LF or CR LF); the last line may lack one.
  // False at the end of the input. A failing read raises "I/O error %d".
  bool read_line(std::string& line);

  // Up to `count` bytes: what is buffered, or else what one read delivers.
  // Nothing when the read fails.
  std::optional<std::string> read_bytes(size_t count);

 private:
  static constexpr size_t kChunk = 4096;
  RawRead read_;
  std::string pending_;
};

}  // namespace tailrun::os
