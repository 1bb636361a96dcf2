// The formatted-text function: a format text with %-directives and a list of arguments.
//
// A directive is  % [index :] [-] [width] [. precision] type  where index, width and
// precision are decimal numbers or '*' (taken from the next argument, an integer), and
// type is one of (upper or lower case):
//   d  decimal integer, precision = minimum digits
//   u  unsigned decimal integer, precision = minimum digits
//   x  upper-case hexadecimal integer, precision = minimum digits
//   e  exponent format, precision = significant digits (15), 3 exponent digits
//   f  fixed format, precision = decimals (2)
//   g  general format, precision = significant digits (15)
//   n  number format, precision = decimals (2)
//   m  currency format, precision = decimals (2)
//   s  text, precision = maximum characters
// "%%" gives one percent sign. A directive takes the next argument unless it names one
// by its 0-based index; the directives after it continue from there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "eval/format/format_settings.hpp"

namespace tailrun {

inline constexpr size_t kMaxFormatArgs = 50;

enum class FormatArgKind : uint8_t { kFloat, kInteger, kText };

struct FormatArg {
  FormatArgKind kind = FormatArgKind::kInteger;
  double number = 0;    // a float argument
  int32_t integer = 0;  // an integer argument
  std::string text;     // a text argument
};

// The kind of each argument slot, read from the format text alone: every '%' opens a
// slot, and the first of the letters g f e n m (float), d x (integer) or s (text) after
// it closes the slot with that kind; everything else in between, '%' included, is
// skipped. A slot still open at the end of the text has no kind and is not listed.
std::vector<FormatArgKind> format_arg_kinds(std::string_view format);

// An argument stored by the kind of its slot: an integer slot takes the number truncated
// toward zero (raising the invalid operation error outside the signed 32-bit range).
FormatArg make_format_arg(FormatArgKind kind, double number, std::string text);

// Formats [format] with [args]. A malformed directive, an unknown type letter, an
// argument of the wrong kind or a directive beyond the arguments raises
// "Format '<format>' invalid or incompatible with argument".
std::string format_text(std::string_view format, std::span<const FormatArg> args,
                        const FormatSettings& settings);

}  // namespace tailrun
