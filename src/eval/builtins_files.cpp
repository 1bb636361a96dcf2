// The directory search: a first and a next match of a path pattern, filtered
// by an attribute mask, and the fields of the last match.
#include "base/numeric.hpp"
#include "eval/builtin_fns.hpp"
#include "image/outside_access.hpp"
#include "os/os.hpp"

namespace tailrun {

namespace {

// Attributes that an entry may carry only when the mask asks for them.
constexpr uint32_t kMaskedAttributes =
    os::kAttrHidden | os::kAttrSystem | os::kAttrVolume | os::kAttrDirectory;

bool wanted(const os::DirEntry& entry, uint8_t mask) {
  return (entry.attributes & kMaskedAttributes & ~uint32_t{mask}) == 0;
}

// The next wanted entry of the open search into the record, or "" after
// closing the search when there is none.
void next_match(Runtime& rt, EvalState& s) {
  os::DirEntry entry;
  while (rt.dir_search && rt.dir_search->next(entry)) {
    if (!wanted(entry, rt.dir_search_mask)) continue;
    rt.dir_found = std::move(entry);
    s.push_string(rt.dir_found.name);
    return;
  }
  rt.dir_search.reset();
  s.push_string("");
}

constexpr int64_t kUnitsPerDay = int64_t{864000000000};
constexpr int64_t kDaysFrom1601To1970 = 134774;

// The calendar date and time of a file time, without conversion to local
// time; false for the values no calendar date belongs to.
bool civil_of_file_time(int64_t file_time, os::CivilTime& out) {
  if (file_time < 0) return false;
  // Days since 1970-01-01 to a proleptic Gregorian date, by eras of 400 years.
  const int64_t z = file_time / kUnitsPerDay - kDaysFrom1601To1970 + 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  const int64_t month = mp < 10 ? mp + 3 : mp - 9;
  const int64_t ms = file_time % kUnitsPerDay / 10000;
  out.year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
  out.month = static_cast<int>(month);
  out.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  out.hour = static_cast<int>(ms / 3600000);
  out.minute = static_cast<int>(ms / 60000 % 60);
  out.second = static_cast<int>(ms / 1000 % 60);
  out.millisecond = static_cast<int>(ms % 1000);
  return true;
}

// The packed date and time stamp: the date in the high 16 bits (years from
// 1980, month, day), the time in the low 16 (hours, minutes, seconds / 2).
// 0 for a time outside 1980 to 2107, which the stamp cannot hold.
uint32_t packed_stamp(const os::CivilTime& t) {
  if (t.year < 1980 || t.year > 2107) return 0;
  const uint32_t date = static_cast<uint32_t>(((t.year - 1980) << 9) | (t.month << 5) | t.day);
  const uint32_t time = static_cast<uint32_t>((t.hour << 11) | (t.minute << 5) | (t.second / 2));
  return date << 16 | time;
}

}  // namespace

void fn_dirfirst(Runtime& rt, EvalState& s) {
  const std::string pattern = eval_text(rt);
  rt.dir_search_mask = static_cast<uint8_t>(eval_round(rt));
  require_outside_access(rt, "directory search");
  rt.dir_search = os::open_directory_search(pattern);
  next_match(rt, s);
}

void fn_dirnext(Runtime& rt, EvalState& s) { next_match(rt, s); }

void fn_foundname(Runtime& rt, EvalState& s) { s.push_string(rt.dir_found.name); }

void fn_foundshortname(Runtime& rt, EvalState& s) { s.push_string(rt.dir_found.short_name); }

void fn_foundsize(Runtime& rt, EvalState& s) {
  s.push_number(static_cast<int32_t>(rt.dir_found.size));
}

void fn_foundattr(Runtime& rt, EvalState& s) {
  s.push_number(static_cast<int32_t>(rt.dir_found.attributes));
}

void fn_foundstamp(Runtime& rt, EvalState& s) {
  os::CivilTime local;
  const bool ok = os::file_time_to_local(rt.dir_found.write_time, local);
  s.push_number(ok ? static_cast<int32_t>(packed_stamp(local)) : 0);
}

// The last write time in local time, as H:MM.
void fn_foundtime(Runtime& rt, EvalState& s) {
  os::CivilTime local;
  if (!os::file_time_to_local(rt.dir_found.write_time, local)) return s.push_string("");
  const std::string minutes = std::to_string(100 + local.minute).substr(1);
  s.push_string(std::to_string(local.hour) + ":" + minutes);
}

// The last write date as the file time holds it, without conversion to local
// time, as M-D-YYYY.
void fn_founddate(Runtime& rt, EvalState& s) {
  os::CivilTime t;
  if (!civil_of_file_time(rt.dir_found.write_time, t)) return s.push_string("");
  s.push_string(std::to_string(t.month) + "-" + std::to_string(t.day) + "-" +
                std::to_string(t.year));
}

}  // namespace tailrun
