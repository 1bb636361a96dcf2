// The text editing primitives with the edge rules every string function
// follows. Positions are 1-based; counts and positions outside the text are
// clamped as each function says, never rejected.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tailrun {

// n characters from position i: i below 1 counts as 1; i beyond the length or
// n below 1 gives ""; n is cut to the characters available.
inline std::string_view text_part(std::string_view s, int64_t i, int64_t n) {
  if (i < 1) i = 1;
  const int64_t length = static_cast<int64_t>(s.size());
  if (i > length || n < 1) return {};
  if (n > length - i + 1) n = length - i + 1;
  return s.substr(static_cast<size_t>(i - 1), static_cast<size_t>(n));
}
inline std::string copy_text(std::string_view s, int64_t i, int64_t n) {
  return std::string(text_part(s, i, n));
}

// Removes n characters from position i: nothing happens when i is below 1 or
// beyond the length, or n is 0 or below; n is cut to the characters available.
inline void delete_text(std::string& s, int64_t i, int64_t n) {
  const int64_t length = static_cast<int64_t>(s.size());
  if (i < 1 || i > length || n < 1) return;
  if (n > length - i + 1) n = length - i + 1;
  s.erase(static_cast<size_t>(i - 1), static_cast<size_t>(n));
}

// Inserts t before position i: i below 1 counts as 1, beyond length + 1 appends.
inline void insert_text(std::string_view t, std::string& s, int64_t i) {
  if (t.empty()) return;
  if (i < 1) i = 1;
  const int64_t length = static_cast<int64_t>(s.size());
  if (i > length + 1) i = length + 1;
  s.insert(static_cast<size_t>(i - 1), t);
}

// The 1-based position of the first occurrence of part in s; 0 when there is
// none or part is empty.
inline int64_t position_of(std::string_view part, std::string_view s) {
  if (part.empty()) return 0;
  const size_t at = s.find(part);
  return at == std::string_view::npos ? 0 : static_cast<int64_t>(at) + 1;
}

}  // namespace tailrun
