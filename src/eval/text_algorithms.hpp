// The text algorithms behind the string functions: base conversion, fields,
// replacement, searching from the end and counting.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tailrun {

// The number that `text` writes in base `from`, written in base `to` (both
// mapped into 2 to 65 by ((b - 2) and 63) + 2). Characters up to the first
// digit are skipped, each minus sign among them negating; digits are read up
// to the first non-digit. A negative value becomes the 32-bit two's
// complement of its low 32 bits. "" when there is no digit or the value is 0.
std::string convert_base(std::string_view text, int32_t from, int32_t to);

// The n-th field (from 1) of `text` split at each `delimiter`; "" when n is
// below 1 or the text has fewer fields. An empty delimiter makes the whole
// text field 1. Delimiters already passed are marked in a working copy by
// replacing their first character with code 1, so a text that holds code-1
// characters itself can split differently.
std::string field_of(std::string_view text, std::string_view delimiter, int64_t n);

// Every occurrence of `search`, found from the left in the text not yet
// replaced, replaced by `replacement`; an empty search changes nothing.
std::string replace_all(std::string_view text, std::string_view search,
                        std::string_view replacement);

// The 1-based position of the last occurrence of `part` that lies wholly
// within `text`; 0 when there is none or part is empty.
int64_t last_position_of(std::string_view part, std::string_view text);

// The number of non-overlapping occurrences of `part`, counted from the left;
// 0 when part is empty.
int64_t occurrences_of(std::string_view part, std::string_view text);

}  // namespace tailrun
