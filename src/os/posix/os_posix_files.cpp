// The clock, the calendar, files, directories and the environment on POSIX systems.
// 64-bit file offsets, inode numbers and times, so that a 32-bit build sees
// every file of a large file system and every date.
#define _FILE_OFFSET_BITS 64
#define _TIME_BITS 64

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "os/os.hpp"

namespace tailrun::os {

namespace {

constexpr int64_t kFileTimeUnitsPerSecond = 10000000;
// Seconds from 1601-01-01 (where file times start) to 1970-01-01 (where time_t starts).
constexpr int64_t kSecondsFrom1601To1970 = 11644473600;

int64_t file_time_of(const struct timespec& t) {
  return (static_cast<int64_t>(t.tv_sec) + kSecondsFrom1601To1970) * kFileTimeUnitsPerSecond +
         t.tv_nsec / 100;
}

CivilTime civil_of(const struct tm& t, int millisecond) {
  return CivilTime{t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,  t.tm_hour,
                   t.tm_min,         t.tm_sec,     millisecond};
}

char ascii_upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Wildcard matching as the system's file search does it: '*' any run of
// characters, '?' any one character, letters compared without case; "*.*"
// matches every name, with or without a dot.
bool wildcard_match(std::string_view pattern, std::string_view name) {
  if (pattern == "*.*") pattern = "*";
  size_t p = 0, n = 0, star = std::string_view::npos, resume = 0;
  while (n < name.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = n;
    } else if (p < pattern.size() &&
               (pattern[p] == '?' || ascii_upper(pattern[p]) == ascii_upper(name[n]))) {
      ++p;
      ++n;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

// The attributes a Windows program sees for a file on a POSIX file system (as
// Wine shows them): directories, archive for everything else, hidden for dot
// names, read-only when nobody may write.
uint32_t attributes_of(const std::string& name, const struct stat& st) {
  uint32_t attributes = S_ISDIR(st.st_mode) ? kAttrDirectory : kAttrArchive;
  if (name.size() > 1 && name[0] == '.' && name != "..") attributes |= kAttrHidden;
  if (!S_ISDIR(st.st_mode) && (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
    attributes |= kAttrReadOnly;
  return attributes;
}

class PosixDirectorySearch final : public DirectorySearch {
 public:
  PosixDirectorySearch(DIR* dir, std::string prefix, std::string pattern)
      : dir_(dir), prefix_(std::move(prefix)), pattern_(std::move(pattern)) {}
  ~PosixDirectorySearch() override { closedir(dir_); }
  PosixDirectorySearch(const PosixDirectorySearch&) = delete;
  PosixDirectorySearch& operator=(const PosixDirectorySearch&) = delete;

  bool next(DirEntry& out) override {
    while (const struct dirent* entry = readdir(dir_)) {
      const std::string name = entry->d_name;
      if (!wildcard_match(pattern_, name)) continue;
      const std::string path = prefix_ + name;
      struct stat st;
      if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) continue;
      out.name = name;
      out.short_name.clear();  // POSIX file systems keep no 8.3 aliases
      out.size = S_ISDIR(st.st_mode) ? 0 : static_cast<uint32_t>(st.st_size);
      out.attributes = attributes_of(name, st);
      out.write_time = file_time_of(st.st_mtim);
      return true;
    }
    return false;
  }

 private:
  DIR* dir_;
  std::string prefix_;
  std::string pattern_;
};

}  // namespace

uint32_t tick_count_ms() {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<uint32_t>(static_cast<uint64_t>(now.tv_sec) * 1000 +
                               static_cast<uint64_t>(now.tv_nsec / 1000000));
}

CivilTime local_time_now() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  struct tm local;
  localtime_r(&now.tv_sec, &local);
  return civil_of(local, static_cast<int>(now.tv_nsec / 1000000));
}

int32_t utc_milliseconds_of_day() {
  struct timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  const int64_t seconds = static_cast<int64_t>(now.tv_sec) % 86400;
  return static_cast<int32_t>(seconds * 1000 + now.tv_nsec / 1000000);
}

bool file_time_to_local(int64_t file_time, CivilTime& out) {
  if (file_time < 0) return false;
  const int64_t seconds = file_time / kFileTimeUnitsPerSecond - kSecondsFrom1601To1970;
  const time_t t = static_cast<time_t>(seconds);
  if (static_cast<int64_t>(t) != seconds) return false;  // beyond this system's time_t
  struct tm local;
  if (localtime_r(&t, &local) == nullptr) return false;
  out = civil_of(local, static_cast<int>(file_time % kFileTimeUnitsPerSecond / 10000));
  return true;
}

std::string current_directory() {
  std::string buffer(256, '\0');
  for (;;) {
    if (getcwd(buffer.data(), buffer.size()) != nullptr) {
      buffer.resize(std::char_traits<char>::length(buffer.c_str()));
      return buffer;
    }
    if (errno != ERANGE || buffer.size() > (1u << 20)) return {};
    buffer.resize(buffer.size() * 2);
  }
}

std::optional<std::string> environment_value(const std::string& name) {
  if (name.find('\0') != std::string::npos) return std::nullopt;
  const char* value = std::getenv(name.c_str());
  if (value == nullptr) return std::nullopt;
  return std::string(value);
}

bool file_exists(const std::string& path) {
  struct stat st;
  return !path.empty() && path.find('\0') == std::string::npos && stat(path.c_str(), &st) == 0 &&
         !S_ISDIR(st.st_mode);
}

bool directory_exists(const std::string& path) {
  struct stat st;
  return !path.empty() && path.find('\0') == std::string::npos && stat(path.c_str(), &st) == 0 &&
         S_ISDIR(st.st_mode);
}

std::unique_ptr<DirectorySearch> open_directory_search(const std::string& pattern) {
  if (pattern.find('\0') != std::string::npos) return nullptr;
  const size_t slash = pattern.find_last_of('/');
  // Entries are statted through the prefix: "" (current directory), "/" or "folder/".
  const std::string prefix = slash == std::string::npos ? "" : pattern.substr(0, slash + 1);
  const std::string names = pattern.substr(prefix.size());
  if (names.empty()) return nullptr;
  DIR* dir = opendir(prefix.empty() ? "." : prefix.c_str());
  if (dir == nullptr) return nullptr;
  return std::make_unique<PosixDirectorySearch>(dir, prefix, names);
}

}  // namespace tailrun::os
