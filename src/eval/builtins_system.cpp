// Functions that ask the system: the clock, the date and time, the current
// directory, the environment, and whether files and directories exist.
#include <cstdio>

#include "eval/builtin_fns.hpp"
#include "image/outside_access.hpp"
#include "image/program_clock.hpp"
#include "os/os.hpp"

namespace tailrun {

namespace {

// Pads to at least two digits without cutting longer values: 7 gives "07", 123 stays "123".
std::string two_digits(int v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", v);
  return buffer;
}

}  // namespace

void fn_timer(Runtime& rt, EvalState& s) {
  // Turns the millisecond count into seconds: 1500 ms gives 1.5. The count is narrowed to 32 bits
  // before scaling.
  s.push_number(static_cast<int32_t>(program_tick_count_ms(rt)) * 0.001);
}

void fn_date(Runtime& rt, EvalState& s) {
  const os::CivilTime now = program_local_time(rt);
  // Month-day-year, with month and day padded and the year unpadded: month 3, day 7 gives "03-07-"
  // followed by the year.
  s.push_string(two_digits(now.month) + "-" + two_digits(now.day) + "-" + std::to_string(now.year));
}

void fn_time(Runtime& rt, EvalState& s) {
  const os::CivilTime now = program_local_time(rt);
  // Each part is padded, so 9:05:03 gives "09:05:03".
  s.push_string(two_digits(now.hour) + ":" + two_digits(now.minute) + ":" + two_digits(now.second));
}

void fn_curdir(Runtime& rt, EvalState& s) {
  require_outside_access(rt, "current directory");
  s.push_string(os::current_directory());
}

void fn_environ(Runtime& rt, EvalState& s) {
  const std::string name = eval_text(rt);
  require_outside_access(rt, "environment value");
  // An unset name gives the empty text, the same as a name set to empty.
  s.push_string(os::environment_value(name).value_or(std::string()));
}

void fn_fileexists(Runtime& rt, EvalState& s) {
  const std::string path = eval_text(rt);
  require_outside_access(rt, "file exists");
  // Truth here is 1, unlike the comparison operators, which push -1.
  s.push_number(os::file_exists(path) ? 1 : 0);
}

void fn_direxists(Runtime& rt, EvalState& s) {
  const std::string path = eval_text(rt);
  require_outside_access(rt, "directory exists");
  s.push_number(os::directory_exists(path) ? 1 : 0);
}

}  // namespace tailrun
