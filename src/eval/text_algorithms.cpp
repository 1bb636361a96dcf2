#include "eval/text_algorithms.hpp"

#include <cmath>

#include "base/error.hpp"
#include "eval/text_edit.hpp"

namespace tailrun {

namespace {

constexpr int kNoDigit = -1;

// The value of a digit character: 0-9, then A-Z (a-z alike) and the
// characters after Z for 10 upward; kNoDigit for anything else.
int digit_value(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c <= '@' || c >= 176) return kNoDigit;  // below '0', ':' to '@', and 176 up
  int v = c - 55;
  if (v >= 42) v -= 32;
  return v;
}

int32_t map_base(int32_t base) {
  return static_cast<int32_t>((static_cast<uint32_t>(base) - 2u) & 63u) + 2;
}

// The number's digits in `base`, most significant first.
std::string write_in_base(uint64_t value, uint32_t base) {
  std::string out;
  while (value != 0) {
    const int d = static_cast<int>(value % base);
    out.insert(out.begin(), static_cast<char>(d <= 9 ? '0' + d : 55 + d));
    value /= base;
  }
  return out;
}

}  // namespace

std::string convert_base(std::string_view text, int32_t from, int32_t to) {
  const int base_from = map_base(from);
  const uint32_t base_to = static_cast<uint32_t>(map_base(to));
  auto is_digit = [&](unsigned char c) {
    const int v = digit_value(c);
    return v != kNoDigit && v < base_from;
  };
  size_t i = 0;
  bool negative = false;
  for (; i < text.size() && !is_digit(static_cast<unsigned char>(text[i])); ++i)
    if (text[i] == '-') negative = !negative;
  if (i == text.size()) return {};
  // 80-bit floats hold every integer below 2^64 exactly.
  long double value = 0;
  for (; i < text.size() && is_digit(static_cast<unsigned char>(text[i])); ++i)
    value = value * base_from + digit_value(static_cast<unsigned char>(text[i]));
  const long double rounded = std::nearbyint(value);
  if (!(rounded < 0x1p63L)) raise(kInvalidFloatOp);  // beyond a 64-bit integer
  uint64_t n = static_cast<uint64_t>(rounded);
  if (n == 0) return {};
  if (negative) n = static_cast<uint32_t>(0u - static_cast<uint32_t>(n));
  return write_in_base(n, base_to);
}

std::string field_of(std::string_view text, std::string_view delimiter, int64_t n) {
  if (n < 1) return {};
  if (delimiter.empty()) return n == 1 ? std::string(text) : std::string();
  std::string work(text);
  int64_t start = 1;
  // Each search finds the leftmost occurrence in the working copy. Marking
  // changes only the found position, so the next leftmost one starts at most
  // a delimiter's length before it: searching from there finds the same one
  // as searching from the start, without going over the whole text each time.
  size_t from = 0;
  for (int64_t k = 1; k < n; ++k) {
    const size_t at = work.find(delimiter, from);
    if (at == std::string::npos) return {};
    // A delimiter that starts with code 1 stays findable at the same place:
    // every later field then ends before it starts.
    if (work[at] == '\x01') return {};
    work[at] = '\x01';
    start = static_cast<int64_t>(at + delimiter.size()) + 1;
    from = at + 1 > delimiter.size() ? at + 1 - delimiter.size() : 0;
  }
  const size_t end = work.find(delimiter, from);
  if (end == std::string::npos) return copy_text(work, start, static_cast<int64_t>(work.size()));
  return copy_text(work, start, static_cast<int64_t>(end) + 1 - start);
}

std::string replace_all(std::string_view text, std::string_view search,
                        std::string_view replacement) {
  if (search.empty()) return std::string(text);
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(search); at != std::string_view::npos; at = text.find(search, from)) {
    out.append(text.substr(from, at - from)).append(replacement);
    from = at + search.size();
  }
  return out.append(text.substr(from));
}

int64_t last_position_of(std::string_view part, std::string_view text) {
  if (part.empty() || part.size() > text.size()) return 0;
  const size_t at = text.rfind(part);
  return at == std::string_view::npos ? 0 : static_cast<int64_t>(at) + 1;
}

int64_t occurrences_of(std::string_view part, std::string_view text) {
  if (part.empty()) return 0;
  int64_t count = 0;
  for (size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size()))
    ++count;
  return count;
}

}  // namespace tailrun
