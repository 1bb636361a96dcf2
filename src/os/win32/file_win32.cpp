// Files with a position on Windows, opened with the access and sharing that
// the mode word asks for.
#include <windows.h>

#include "os/file.hpp"

namespace tailrun::os {

namespace {

// Owns its handle and closes it on destruction; copying is deleted so that the handle is never
// closed twice.
class Win32File final : public File {
 public:
  explicit Win32File(HANDLE h) : h_(h) {}
  ~Win32File() override { CloseHandle(h_); }
  Win32File(const Win32File&) = delete;
  Win32File& operator=(const Win32File&) = delete;

  int64_t read(void* into, int64_t n) override {
    int64_t done = 0;
    while (done < n) {
      // A DWORD count limits each system call, so the transfer goes in pieces of at most
      // 0x40000000 bytes; a 3 GiB read takes three calls. The loop stops early at end of file or
      // on an error, so the result may be short.
      const DWORD piece = static_cast<DWORD>(n - done > 0x40000000 ? 0x40000000 : n - done);
      DWORD got = 0;
      if (!ReadFile(h_, static_cast<char*>(into) + done, piece, &got, nullptr) || got == 0) break;
      done += got;
    }
    return done;
  }
  // Like read: pieces of at most 0x40000000 bytes, stopping at the first failed or empty write,
  // and the result is the byte count actually written.
  int64_t write(const void* from, int64_t n) override {
    int64_t done = 0;
    while (done < n) {
      const DWORD piece = static_cast<DWORD>(n - done > 0x40000000 ? 0x40000000 : n - done);
      DWORD put = 0;
      if (!WriteFile(h_, static_cast<const char*>(from) + done, piece, &put, nullptr) || put == 0)
        break;
      done += put;
    }
    return done;
  }
  int64_t seek(int64_t offset, int origin) override {
    LARGE_INTEGER distance;
    distance.QuadPart = offset;
    LARGE_INTEGER now;
    // Origin 1 is relative to the current position, 2 to the end, and any other value to the
    // start. The result is the new position, or -1 on failure.
    const DWORD method = origin == 1 ? FILE_CURRENT : origin == 2 ? FILE_END : FILE_BEGIN;
    if (!SetFilePointerEx(h_, distance, &now, method)) return -1;
    return now.QuadPart;
  }
  int64_t size() override {
    LARGE_INTEGER n;
    // A failure reads as size 0, the same as an empty file.
    return GetFileSizeEx(h_, &n) ? n.QuadPart : 0;
  }
  intptr_t handle() const override { return reinterpret_cast<intptr_t>(h_); }

 private:
  HANDLE h_;
};

// The sharing that bits 4 to 7 of the mode word allow others.
DWORD share_of(uint16_t mode) {
  // Values 0 and 1 share nothing, 2 lets others read, 3 lets others write, and 4 to 15 allow both.
  // Mode 0x22, for example, gives FILE_SHARE_READ.
  switch ((mode >> 4) & 15) {
    case 0:
    case 1:
      return 0;
    case 2:
      return FILE_SHARE_READ;
    case 3:
      return FILE_SHARE_WRITE;
    default:
      return FILE_SHARE_READ | FILE_SHARE_WRITE;
  }
}

}  // namespace

std::unique_ptr<File> open_file(const std::string& path, uint16_t mode) {
  DWORD access = 0;
  DWORD disposition = OPEN_EXISTING;
  DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE;
  // Only an exact match of kFileCreate creates or truncates the file; it is opened for reading and
  // writing with full sharing.
  if (mode == kFileCreate) {
    access = GENERIC_READ | GENERIC_WRITE;
    disposition = CREATE_ALWAYS;
  } else {
    // The low two bits choose the access; the value 3 matches no access, so no file is opened.
    switch (mode & 3) {
      case 0:
        access = GENERIC_READ;
        break;
      case 1:
        access = GENERIC_WRITE;
        break;
      case 2:
        access = GENERIC_READ | GENERIC_WRITE;
        break;
      default:
        return nullptr;
    }
    share = share_of(mode);
  }
  const HANDLE h = CreateFileA(path.c_str(), access, share, nullptr, disposition,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32File>(h);
}

}  // namespace tailrun::os
