// Files with a position on POSIX systems. Sharing modes have no counterpart
// here: every open file is shared with everybody.
#define _FILE_OFFSET_BITS 64

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "os/file.hpp"

namespace tailrun::os {

namespace {

// Owns the descriptor and closes it on destruction; copying is deleted so it cannot be closed
// twice.
class PosixFile final : public File {
 public:
  explicit PosixFile(int fd) : fd_(fd) {}
  ~PosixFile() override { ::close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  // Loops until n bytes are read or read returns 0 (end of file) or an error; the count so far is
  // returned, so a short count marks either case.
  int64_t read(void* into, int64_t n) override {
    int64_t done = 0;
    while (done < n) {
      const ssize_t got =
          ::read(fd_, static_cast<char*>(into) + done, static_cast<size_t>(n - done));
      if (got <= 0) break;
      done += got;
    }
    return done;
  }
  int64_t write(const void* from, int64_t n) override {
    int64_t done = 0;
    while (done < n) {
      const ssize_t put =
          ::write(fd_, static_cast<const char*>(from) + done, static_cast<size_t>(n - done));
      if (put <= 0) break;
      done += put;
    }
    return done;
  }
  int64_t seek(int64_t offset, int origin) override {
    // Origin 1 is the current position, 2 the end, any other value the start; lseek's new offset
    // or -1 is returned.
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    return static_cast<int64_t>(::lseek(fd_, static_cast<off_t>(offset), whence));
  }
  int64_t size() override {
    struct stat st {};
    // A failing fstat gives 0, not an error.
    return ::fstat(fd_, &st) == 0 ? static_cast<int64_t>(st.st_size) : 0;
  }
  intptr_t handle() const override { return fd_; }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<File> open_file(const std::string& path, uint16_t mode) {
  int flags = O_CLOEXEC;
  // kFileCreate is compared as a whole value before the low two bits select the access; create
  // opens for reading and writing and truncates.
  if (mode == kFileCreate) {
    flags |= O_RDWR | O_CREAT | O_TRUNC;
  } else {
    switch (mode & 3) {
      case 0:
        flags |= O_RDONLY;
        break;
      case 1:
        flags |= O_WRONLY;
        break;
      case 2:
        flags |= O_RDWR;
        break;
      default:
        return nullptr;  // no such access
    }
  }
  // New files ask for 0666, which the process umask narrows.
  const int fd = ::open(path.c_str(), flags, 0666);
  if (fd < 0) return nullptr;
  struct stat st {};
  // A directory can be opened read-only, so it is refused here after the open.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::make_unique<PosixFile>(fd);
}

}  // namespace tailrun::os
