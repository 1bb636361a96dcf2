// Open files with a byte position: what the file stream kind reads and
// writes. The open mode is the platform's word: the low two bits choose the
// access (0 read, 1 write, 2 both), bits 4 to 7 the sharing with others
// (0 and 1 exclusive, 2 deny writing, 3 deny reading, 4 deny nothing), and the
// value 65535 creates the file (replacing one that exists) for reading and
// writing, shared with nobody's restrictions.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace tailrun::os {

inline constexpr uint16_t kFileCreate = 0xFFFF;

class File {
 public:
  virtual ~File() = default;
  // Each returns the bytes transferred (0 on failure or at the end).
  virtual int64_t read(void* into, int64_t n) = 0;
  virtual int64_t write(const void* from, int64_t n) = 0;
  // Moves the position (origin 0 the start, 1 the position, 2 the end) and
  // returns the new one, or -1 when the system refuses.
  virtual int64_t seek(int64_t offset, int origin) = 0;
  virtual int64_t size() = 0;
  // The system's handle (a descriptor on POSIX systems).
  virtual intptr_t handle() const = 0;
};

// Opens or creates `path` with the mode word; null when the system fails.
std::unique_ptr<File> open_file(const std::string& path, uint16_t mode);

}  // namespace tailrun::os
