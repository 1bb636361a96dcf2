// The text editing primitives with the edge rules every string function
// follows. Positions are 1-based; counts and positions outside the text are
// clamped as each function says, never rejected.
#pragma once

#include <cstdint>
#include <cstring>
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
// The last n characters: the whole text when n exceeds the length, "" when n
// is 0 or below.
inline std::string_view right_part(std::string_view s, int64_t n) {
  const int64_t length = static_cast<int64_t>(s.size());
  return text_part(s, length - n + 1 > 0 ? length - n + 1 : 0, n);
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

// The position in s of the first occurrence of part at or after position
// `start` (below 1 counts as 1); 0 when there is none.
inline int64_t position_from(int32_t start, std::string_view s, std::string_view part) {
  const int64_t from = start < 1 ? 1 : start;
  const int64_t at = position_of(part, text_part(s, from, static_cast<int64_t>(s.size())));
  return at == 0 ? 0 : at + from - 1;
}

// The code of the first character, 0 for an empty text.
inline double first_code(std::string_view s) {
  return s.empty() ? 0 : static_cast<unsigned char>(s[0]);
}

// The text without its leading, or trailing, space characters.
inline std::string_view without_leading_spaces(std::string_view s) {
  const size_t first = s.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view() : s.substr(first);
}
inline std::string_view without_trailing_spaces(std::string_view s) {
  const size_t last = s.find_last_not_of(' ');
  return s.substr(0, last == std::string_view::npos ? 0 : last + 1);
}

// `out` becomes `from` with the letters `low` to `high` changed to the other
// case: a to z for upper case, A to Z for lower case.
// Sixteen bytes at a time: comparisons of signed bytes leave those of 128 and
// above, which read as negative, out of the range, as the byte loop does. A
// text of sixteen bytes or more ends with a block that overlaps the one
// before it; a shorter one is changed in a block of its own.
inline void change_case(std::string& out, std::string_view from, char low, char high) {
  using Block = int8_t __attribute__((vector_size(16)));
  const auto changed = [low, high](Block b) {
    return b ^ (((b >= static_cast<int8_t>(low)) & (b <= static_cast<int8_t>(high))) & 0x20);
  };
  const size_t n = from.size();
  out.resize(n);
  if (n == 0) return;
  Block b{};
  if (n < sizeof b) {
    std::memcpy(&b, from.data(), n);
    b = changed(b);
    std::memcpy(out.data(), &b, n);
    return;
  }
  for (size_t i = 0;; i += sizeof b) {
    if (i > n - sizeof b) i = n - sizeof b;
    std::memcpy(&b, from.data() + i, sizeof b);
    b = changed(b);
    std::memcpy(out.data() + i, &b, sizeof b);
    if (i == n - sizeof b) return;
  }
}

}  // namespace tailrun
