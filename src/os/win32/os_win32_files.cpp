// The clock, the calendar, files, directories and the environment on Windows.
#include <windows.h>

#include "os/os.hpp"

namespace tailrun::os {

namespace {

// Joins the two halves into one count of 100-nanosecond intervals since 1601.
int64_t file_time_value(const FILETIME& t) {
  return static_cast<int64_t>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

// The inverse of file_time_value, splitting the count back into its low and high halves.
FILETIME file_time_of(int64_t value) {
  FILETIME t;
  t.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(value));
  t.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(value) >> 32);
  return t;
}

CivilTime civil_of(const SYSTEMTIME& t) {
  return CivilTime{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

void fill_entry(const WIN32_FIND_DATAA& data, DirEntry& out) {
  out.name = data.cFileName;
  out.short_name = data.cAlternateFileName;
  // Only the low 32 bits of the size are kept, so a file of 4 GiB or more reports its size modulo
  // 2^32.
  out.size = data.nFileSizeLow;
  out.attributes = data.dwFileAttributes;
  out.write_time = file_time_value(data.ftLastWriteTime);
}

// FindFirstFileA already yields the first entry, so it is held here and handed out by the first
// call to next.
class Win32DirectorySearch final : public DirectorySearch {
 public:
  Win32DirectorySearch(HANDLE handle, const WIN32_FIND_DATAA& first)
      : handle_(handle), first_(first) {}
  ~Win32DirectorySearch() override { FindClose(handle_); }
  Win32DirectorySearch(const Win32DirectorySearch&) = delete;
  Win32DirectorySearch& operator=(const Win32DirectorySearch&) = delete;

  bool next(DirEntry& out) override {
    if (pending_first_) {
      pending_first_ = false;
      fill_entry(first_, out);
      return true;
    }
    WIN32_FIND_DATAA data;
    // Returns false once no entries remain or on error, and further calls keep returning false.
    if (!FindNextFileA(handle_, &data)) return false;
    fill_entry(data, out);
    return true;
  }

 private:
  HANDLE handle_;
  WIN32_FIND_DATAA first_;
  bool pending_first_ = true;
};

}  // namespace

// The count wraps to 0 about every 49.7 days.
uint32_t tick_count_ms() { return GetTickCount(); }

CivilTime local_time_now() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return civil_of(now);
}

int32_t utc_milliseconds_of_day() {
  SYSTEMTIME now;
  GetSystemTime(&now);
  // 13:05:07.250 gives ((13*60+5)*60+7)*1000+250 = 47107250.
  return ((now.wHour * 60 + now.wMinute) * 60 + now.wSecond) * 1000 + now.wMilliseconds;
}

// The file time is taken as UTC, shifted to local time, and only then split into fields.
bool file_time_to_local(int64_t file_time, CivilTime& out) {
  const FILETIME utc = file_time_of(file_time);
  FILETIME local;
  SYSTEMTIME t;
  if (!FileTimeToLocalFileTime(&utc, &local) || !FileTimeToSystemTime(&local, &t)) return false;
  out = civil_of(t);
  return true;
}

std::string current_directory() {
  std::string buffer(MAX_PATH + 1, '\0');
  DWORD n = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  // When the buffer is too small, the call returns the size it needs including the terminator. A
  // 300-character path first returns 301, the buffer grows to 302, and the second call returns
  // 300.
  if (n >= buffer.size()) {
    buffer.resize(n + 1);
    n = GetCurrentDirectoryA(static_cast<DWORD>(buffer.size()), buffer.data());
  }
  // A failure (0), or a directory that grew between the two calls, gives an empty string.
  buffer.resize(n < buffer.size() ? n : 0);
  return buffer;
}

std::optional<std::string> environment_value(const std::string& name) {
  // A name with an embedded NUL would be cut short at c_str(), so it is treated as absent.
  if (name.find('\0') != std::string::npos) return std::nullopt;
  std::string buffer(256, '\0');
  for (;;) {
    // Clearing the error lets a return of 0 tell an existing empty variable apart from a missing
    // one.
    SetLastError(ERROR_SUCCESS);
    const DWORD n =
        GetEnvironmentVariableA(name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (n == 0) {
      if (GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
      return std::string();
    }
    // A 300-character value first returns 301 with the 256-byte buffer; after the resize it
    // returns 300 and is kept.
    if (n < buffer.size()) {
      buffer.resize(n);
      return buffer;
    }
    buffer.resize(n);  // n counts the terminating zero when the buffer was too small
  }
}

bool file_exists(const std::string& path) {
  // A path with an embedded NUL would be cut short when passed to the system, so it counts as
  // absent.
  if (path.find('\0') != std::string::npos) return false;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool directory_exists(const std::string& path) {
  if (path.find('\0') != std::string::npos) return false;
  const DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// The pattern may hold wildcards; nullptr is returned when nothing matches or the search fails.
std::unique_ptr<DirectorySearch> open_directory_search(const std::string& pattern) {
  if (pattern.find('\0') != std::string::npos) return nullptr;
  WIN32_FIND_DATAA first;
  const HANDLE handle = FindFirstFileA(pattern.c_str(), &first);
  if (handle == INVALID_HANDLE_VALUE) return nullptr;
  return std::make_unique<Win32DirectorySearch>(handle, first);
}

}  // namespace tailrun::os
