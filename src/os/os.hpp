// The operating-system layer. Everything the runtime asks of the platform goes
// through these functions; os/win32/ and os/posix/ implement them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tailrun::os {

// Full path of the running executable.
std::string executable_path();

// Start-up and shutdown of the platform services the runtime holds for the
// whole process: sockets (version 1.1 on Windows), the console's code page.
void start_services();
void stop_services();

// Writes the bytes to the standard output handle in one call; a failing write
// raises "I/O error %d" with the system's error number.
void write_stdout(std::string_view bytes);

// Writes a line to standard error (used for the final error report).
void write_stderr(std::string_view bytes);

// Ends the process at once with the exit code; nothing else runs.
[[noreturn]] void exit_process(int code);

// Runs `body` on a machine stack large enough for deeply recursive programs and
// returns its result.
int run_on_large_stack(const std::function<int()>& body);

}  // namespace tailrun::os

// ---- Clock and calendar.

namespace tailrun::os {

// A calendar date and time of day.
struct CivilTime {
  int year = 0, month = 0, day = 0;
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};

// Milliseconds since the system started, wrapping at 2^32 (the system tick count).
uint32_t tick_count_ms();

// The current local date and time.
CivilTime local_time_now();

// Milliseconds since midnight of the current UTC day.
int32_t utc_milliseconds_of_day();

// A file time (100-nanosecond intervals since 1601-01-01 UTC) as local time;
// false when it cannot be converted.
bool file_time_to_local(int64_t file_time, CivilTime& out);

// ---- Files, directories and the environment.

// The full path of the current directory.
std::string current_directory();

// The value of an environment variable of this process; nothing when it is not set.
std::optional<std::string> environment_value(const std::string& name);

// True when `path` names an existing file that is not a directory.
bool file_exists(const std::string& path);

// True when `path` names an existing directory.
bool directory_exists(const std::string& path);

// File attribute bits, as the system's directory entries carry them.
inline constexpr uint32_t kAttrReadOnly = 1;
inline constexpr uint32_t kAttrHidden = 2;
inline constexpr uint32_t kAttrSystem = 4;
inline constexpr uint32_t kAttrVolume = 8;
inline constexpr uint32_t kAttrDirectory = 16;
inline constexpr uint32_t kAttrArchive = 32;

// One entry found by a directory search.
struct DirEntry {
  std::string name;
  std::string short_name;  // the 8.3 alias; empty when the entry has none
  uint32_t size = 0;       // the low 32 bits of the size
  uint32_t attributes = 0;
  int64_t write_time = 0;  // last write, 100-nanosecond intervals since 1601-01-01 UTC
};

// An open directory search: every entry whose name matches the pattern, in the
// system's order, without any filtering by attributes.
class DirectorySearch {
 public:
  virtual ~DirectorySearch() = default;
  // The next entry; false when there is none.
  virtual bool next(DirEntry& out) = 0;
};

// Starts a search for `pattern` (a path whose last part may hold the wildcards
// '*' and '?'). Null when the search cannot start or finds nothing at all.
std::unique_ptr<DirectorySearch> open_directory_search(const std::string& pattern);

// ---- Regional settings.

// The user's regional number settings. Empty texts and negative patterns mean
// that the settings define none.
struct RegionalSettings {
  std::string thousands_separator;
  std::string currency_symbol;
  int currency_positive_pattern = -1;  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"
  int currency_negative_pattern = -1;  // 0 "($1)" ... 15 "(1 $)", as the system numbers them
};

RegionalSettings regional_settings();

// Compares two texts without regard to case, in the user's locale where the
// system has one for such texts (Windows); elsewhere by bytes with the ASCII
// letters folded. Negative, 0 or positive.
int compare_text_ignoring_case(std::string_view a, std::string_view b);

}  // namespace tailrun::os
