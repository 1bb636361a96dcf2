// Byte streams: a position and a size, and reads and writes that start at the
// position and move it by the bytes transferred. File streams sit on an open
// file; memory streams on a growable block of memory.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "objects/object_model.hpp"
#include "os/file.hpp"

namespace tailrun {

class ByteStream {
 public:
  virtual ~ByteStream() = default;
  // Each returns the bytes transferred; a read stops at the end of the stream.
  virtual int64_t read(void* into, int64_t n) = 0;
  virtual int64_t write(const void* from, int64_t n) = 0;
  // Moves the position (origin 0 the start, 1 the position, 2 the end) and
  // returns the new one.
  virtual int64_t seek(int64_t offset, int origin) = 0;
  virtual int64_t size() = 0;

  int64_t position() { return seek(0, 1); }
  void set_position(int64_t p) { seek(p, 0); }
  // Writes all n bytes or raises "Stream write error".
  void write_all(const void* from, int64_t n);
};

// A file stream in a FileStreamTable slot.
class FileStreamObject final : public ByteStream {
 public:
  explicit FileStreamObject(std::unique_ptr<os::File> file) : file_(std::move(file)) {}
  int64_t read(void* into, int64_t n) override { return n > 0 ? file_->read(into, n) : 0; }
  int64_t write(const void* from, int64_t n) override { return n > 0 ? file_->write(from, n) : 0; }
  int64_t seek(int64_t offset, int origin) override;
  int64_t size() override { return file_->size(); }
  intptr_t handle() const { return file_->handle(); }

 private:
  std::unique_ptr<os::File> file_;
};

// A memory stream object (kind 47). The position may stand beyond the end:
// reads there deliver nothing, and a write fills the gap with zeros first.
class MemoryStreamObject final : public Object, public ByteStream {
 public:
  MemoryStreamObject() : Object(kMemoryStreamKind) {}
  int64_t read(void* into, int64_t n) override;
  int64_t write(const void* from, int64_t n) override;
  int64_t seek(int64_t offset, int origin) override;
  int64_t size() override { return static_cast<int64_t>(bytes_.size()); }

  // The new size; the position follows when it stood beyond it.
  void set_size(int64_t n);
  void clear();
  uint8_t* data() { return bytes_.empty() ? nullptr : bytes_.data(); }

 private:
  void resize(int64_t n);
  std::vector<uint8_t> bytes_;
  int64_t pos_ = 0;
};

}  // namespace tailrun
