/*
 * Expands a format text with %-directives into a string. format_text builds one Formatter per
 * call. Its run loop copies plain characters, turns "%%" into one '%', and passes each directive
 * through parse_directive, converted_value and convert. All directives share one argument cursor,
 * so each takes the next argument unless an index before ':' moves the cursor, and later
 * directives continue from there. format_arg_kinds separately predicts slot kinds from the text
 * alone, so callers can build arguments with make_format_arg before formatting.
 */
#include "eval/format/format_function.hpp"

#include <algorithm>
#include <optional>

#include "base/error.hpp"
#include "base/numeric.hpp"
#include "eval/format/number_format.hpp"

namespace tailrun {

namespace {

// Widths and precisions saturate here, so a runaway number cannot ask for gigabytes.
constexpr int kMaxCount = 1000000;
// These are the defaults when no precision is given: 15 significant digits for E and G, and 2
// decimals for F, N and M. F, N and M pass 18 significant digits, so only their decimals limit
// them.
constexpr int kDefaultSignificantDigits = 15;
constexpr int kDefaultDecimals = 2;
constexpr int kExponentDigits = 3;
constexpr int kAllDigits = 18;

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::optional<FormatArgKind> slot_kind_of(char letter) {
  const char c = upper(letter);
  if (c != '\0' && std::string_view("GFENM").find(c) != std::string_view::npos) {
    return FormatArgKind::kFloat;
  }
  if (c == 'D' || c == 'X') return FormatArgKind::kInteger;
  if (c == 'S') return FormatArgKind::kText;
  return std::nullopt;
}

// A precision of -1 or 0, or one the digits already meet, leaves them alone: "42" with 5 gives
// "00042".
std::string zero_padded(std::string digits, int minimum_digits) {
  if (minimum_digits > 0 && digits.size() < static_cast<size_t>(minimum_digits)) {
    digits.insert(0, static_cast<size_t>(minimum_digits) - digits.size(), '0');
  }
  return digits;
}

// The do-while makes zero give "0"; 255 gives "FF".
std::string hex_digits(uint32_t value) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  do {
    digits.insert(digits.begin(), kHex[value & 15]);
    value >>= 4;
  } while (value != 0);
  return digits;
}

struct Directive {
  bool left_aligned = false;
  int width = 0;
  int precision = -1;  // -1: not given
  char type = '\0';    // upper case
};

// The parse position and the argument cursor persist across directives. settings_ is a reference,
// so a Formatter must not outlive the settings it was given.
class Formatter {
 public:
  Formatter(std::string_view format, std::span<const FormatArg> args,
            const FormatSettings& settings)
      : format_(format), args_(args), settings_(settings) {}

  std::string run() {
    std::string out;
    while (pos_ < format_.size()) {
      const char c = format_[pos_++];
      if (c != '%') {
        out += c;
      } else if (take('%')) {
        out += '%';
      } else {
        out += convert(parse_directive());
      }
    }
    return out;
  }

 private:
  [[noreturn]] void fail() const {
    raise("Format '" + std::string(format_) + "' invalid or incompatible with argument");
  }

  // Returns '\0' at the end of the text, which fails every digit test, so the count loops stop
  // there.
  char peek() const { return pos_ < format_.size() ? format_[pos_] : '\0'; }

  bool take(char c) {
    if (pos_ >= format_.size() || format_[pos_] != c) return false;
    ++pos_;
    return true;
  }

  // Fails when the cursor is outside the arguments, including a negative index set through '*', or
  // when the argument's kind is not the one the directive needs.
  const FormatArg& take_arg(FormatArgKind kind) {
    if (next_arg_ < 0 || static_cast<size_t>(next_arg_) >= args_.size()) fail();
    const FormatArg& arg = args_[static_cast<size_t>(next_arg_++)];
    if (arg.kind != kind) fail();
    return arg;
  }

  // A decimal number, or '*' for the value of the next (integer) argument.
  std::optional<int> read_count() {
    // A '*' count is not saturated and may be negative, while typed digits saturate: "99999999"
    // reads as 1000000.
    if (take('*')) return take_arg(FormatArgKind::kInteger).integer;
    if (peek() < '0' || peek() > '9') return std::nullopt;
    int value = 0;
    while (peek() >= '0' && peek() <= '9') {
      value = std::min(value * 10 + (format_[pos_++] - '0'), kMaxCount);
    }
    return value;
  }

  // The first count is the argument index when ':' follows it, else the width, so '-' is only
  // recognised before the width, as in "%-5d" or "%2:-5d". A negative '*' width becomes 0. A '.'
  // without digits gives precision 0, and a negative '*' precision counts as not given.
  Directive parse_directive() {
    Directive directive;
    std::optional<int> count = read_count();
    if (count && take(':')) {
      next_arg_ = *count;
      count.reset();
    }
    if (!count) {
      directive.left_aligned = take('-');
      count = read_count();
    }
    directive.width = std::max(count.value_or(0), 0);
    if (take('.')) directive.precision = std::max(read_count().value_or(0), -1);
    if (pos_ >= format_.size()) fail();
    directive.type = upper(format_[pos_++]);
    return directive;
  }

  // Spaces pad to the width, on the right when left-aligned; longer text is never cut.
  std::string convert(const Directive& directive) {
    std::string text = converted_value(directive);
    const size_t width = static_cast<size_t>(directive.width);
    if (text.size() < width) {
      const size_t padding = width - text.size();
      if (directive.left_aligned) {
        text.append(padding, ' ');
      } else {
        text.insert(0, padding, ' ');
      }
    }
    return text;
  }

  std::string converted_value(const Directive& directive) {
    const int precision = directive.precision;
    switch (directive.type) {
      // The minus goes ahead of the zero padding: -42 with precision 5 gives "-00042".
      case 'D': {
        const int64_t value = take_arg(FormatArgKind::kInteger).integer;
        const std::string digits =
            zero_padded(std::to_string(value < 0 ? -value : value), precision);
        return value < 0 ? "-" + digits : digits;
      }
      // The 32-bit integer is read as unsigned: -1 prints as 4294967295, or as FFFFFFFF under X.
      case 'U':
        return zero_padded(
            std::to_string(static_cast<uint32_t>(take_arg(FormatArgKind::kInteger).integer)),
            precision);
      case 'X':
        return zero_padded(
            hex_digits(static_cast<uint32_t>(take_arg(FormatArgKind::kInteger).integer)),
            precision);
      case 'E':
        return float_text(FloatFormat::kExponent, significant_digits(precision), kExponentDigits);
      case 'G':
        return float_text(FloatFormat::kGeneral, significant_digits(precision), kExponentDigits);
      case 'F':
        return float_text(FloatFormat::kFixed, kAllDigits, decimals(precision));
      case 'N':
        return float_text(FloatFormat::kNumber, kAllDigits, decimals(precision));
      case 'M':
        return float_text(FloatFormat::kCurrency, kAllDigits, decimals(precision));
      // A precision cuts the text to that many bytes.
      case 'S': {
        const std::string& text = take_arg(FormatArgKind::kText).text;
        return precision < 0 ? text : text.substr(0, static_cast<size_t>(precision));
      }
      default:
        fail();
    }
  }

  static int significant_digits(int precision) {
    return precision < 0 ? kDefaultSignificantDigits : precision;
  }
  static int decimals(int precision) { return precision < 0 ? kDefaultDecimals : precision; }

  std::string float_text(FloatFormat format, int precision, int digits) {
    const double value = take_arg(FormatArgKind::kFloat).number;
    return format_float(value, format, precision, digits, settings_);
  }

  std::string_view format_;
  std::span<const FormatArg> args_;
  const FormatSettings& settings_;
  size_t pos_ = 0;
  int next_arg_ = 0;
};

}  // namespace

// One flag drives the scan: '%' opens a slot, and characters are skipped until a slot letter
// closes it, so index, width and precision characters never count.
std::vector<FormatArgKind> format_arg_kinds(std::string_view format) {
  std::vector<FormatArgKind> kinds;
  bool open = false;
  for (char c : format) {
    if (!open) {
      open = c == '%';
      continue;
    }
    if (const std::optional<FormatArgKind> kind = slot_kind_of(c)) {
      kinds.push_back(*kind);
      open = false;
    }
  }
  return kinds;
}

// Only the field matching [kind] is set; the others keep their defaults.
FormatArg make_format_arg(FormatArgKind kind, double number, std::string text) {
  FormatArg arg;
  arg.kind = kind;
  switch (kind) {
    case FormatArgKind::kFloat:
      arg.number = number;
      break;
    case FormatArgKind::kInteger:
      arg.integer = trunc32(number);
      break;
    case FormatArgKind::kText:
      arg.text = std::move(text);
      break;
  }
  return arg;
}

std::string format_text(std::string_view format, std::span<const FormatArg> args,
                        const FormatSettings& settings) {
  return Formatter(format, args, settings).run();
}

}  // namespace tailrun
