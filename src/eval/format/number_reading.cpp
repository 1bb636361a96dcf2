/*
 * Converts text to numbers in two stages. split_number walks a whole text with a Scanner and
 * breaks it into sign, integer digits, fraction digits and exponent. canonical_text rebuilds those
 * parts with '.' as the point, and read_decimal converts the result. collect_number_text is the
 * lenient front end: it gathers the number characters at the start of a text. try_number_from_text
 * and number_from_text pass that collection through the strict conversion and differ only in
 * giving nullopt or raising when it fails.
 */
#include "eval/format/number_reading.hpp"

#include <algorithm>
#include <cmath>

#include "base/error.hpp"
#include "base/exact_decimal.hpp"

namespace tailrun {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A number split into its parts, with the separator and the signs already read.
struct NumberParts {
  bool negative = false;
  std::string integer_digits;
  std::string fraction_digits;
  bool exponent_negative = false;
  std::string exponent_digits;
};

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool at_end() const { return pos_ == text_.size(); }
  char peek() const { return at_end() ? '\0' : text_[pos_]; }
  void skip_spaces() {
    while (peek() == ' ') ++pos_;
  }
  bool take(char c) {
    if (at_end() || text_[pos_] != c) return false;
    ++pos_;
    return true;
  }
  // Reads an optional sign; true for a minus.
  bool take_sign() {
    if (take('-')) return true;
    take('+');
    return false;
  }
  std::string take_digits() {
    const size_t start = pos_;
    while (is_digit(peek())) ++pos_;
    return std::string(text_.substr(start, pos_ - start));
  }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

std::optional<NumberParts> split_number(std::string_view text, char decimal_separator) {
  Scanner scanner(text);
  NumberParts parts;
  scanner.skip_spaces();
  parts.negative = scanner.take_sign();
  parts.integer_digits = scanner.take_digits();
  if (scanner.take(decimal_separator)) parts.fraction_digits = scanner.take_digits();
  // A text with no digit on either side of the separator, such as "-" or ".", is refused; "5." and
  // ".5" both pass.
  if (parts.integer_digits.empty() && parts.fraction_digits.empty()) return std::nullopt;
  if (scanner.take('e') || scanner.take('E')) {
    parts.exponent_negative = scanner.take_sign();
    parts.exponent_digits = scanner.take_digits();
    // An exponent letter needs at least one digit after its optional sign, so "1e" and "1e+" fail.
    if (parts.exponent_digits.empty()) return std::nullopt;
  }
  scanner.skip_spaces();
  // Anything left after the trailing spaces refuses the whole text, e.g. "12x".
  if (!scanner.at_end()) return std::nullopt;
  return parts;
}

std::string canonical_text(const NumberParts& parts) {
  std::string text = parts.negative ? "-" : "";
  // An empty integer part becomes "0", so with ',' as separator "-,5" is rebuilt as "-0.5" and
  // always has a digit before the point.
  text += parts.integer_digits.empty() ? "0" : parts.integer_digits;
  if (!parts.fraction_digits.empty()) text.append(".").append(parts.fraction_digits);
  if (!parts.exponent_digits.empty()) {
    text.append(parts.exponent_negative ? "e-" : "e").append(parts.exponent_digits);
  }
  return text;
}

}  // namespace

std::optional<double> text_to_float(std::string_view text, char decimal_separator) {
  const std::optional<NumberParts> parts = split_number(text, decimal_separator);
  if (!parts) return std::nullopt;
  const std::string canonical = canonical_text(*parts);
  char* end = nullptr;
  const double value = read_decimal(canonical.c_str(), &end);
  // The reader must consume the whole rebuilt text, or the conversion fails.
  if (end != canonical.c_str() + canonical.size()) return std::nullopt;
  // Above the double range the number is refused; below it, it reads as 0 or
  // the nearest subnormal.
  if (std::isinf(value)) return std::nullopt;
  return value;
}

std::string collect_number_text(std::string_view text, char decimal_separator) {
  std::string collected;
  // seen_sign means a sign may no longer come. Any digit or point sets it, and an exponent letter
  // clears it. seen_point is also set by the exponent letter, so a separator after the exponent
  // stops the collection.
  bool seen_point = false;
  bool seen_sign = false;
  bool seen_exponent = false;
  for (char c : text) {
    if (c == decimal_separator) {
      if (seen_point) break;
      seen_point = seen_sign = true;
    } else if (c == '+' || c == '-') {
      if (seen_sign) break;
      seen_sign = true;
    } else if (c == ' ') {
      // Spaces are dropped rather than collected, so " 1 2" gives "12".
      continue;
    } else if (c == 'e' || c == 'E') {
      // A letter before anything is collected, or a second one, ends the collection: "e5" gives ""
      // and "1e5e" gives "1e5".
      if (seen_exponent || collected.empty()) break;
      seen_sign = false;  // the exponent may have its own sign
      seen_point = seen_exponent = true;
    } else if (is_digit(c)) {
      seen_sign = true;
    } else {
      break;
    }
    collected += c;
  }
  return collected;
}

std::optional<double> try_number_from_text(std::string_view text, char decimal_separator) {
  const std::string collected = collect_number_text(text, decimal_separator);
  // Nothing collected, as from "abc", reads as 0 instead of failing.
  if (collected.empty()) return 0.0;
  return text_to_float(collected, decimal_separator);
}

double number_from_text(std::string_view text, char decimal_separator) {
  const std::string collected = collect_number_text(text, decimal_separator);
  if (collected.empty()) return 0.0;
  const std::optional<double> value = text_to_float(collected, decimal_separator);
  // A collection that the strict conversion refuses raises here, e.g. "-" taken from "-x".
  if (!value) raise("'" + collected + "' is not a valid floating point value");
  return *value;
}

}  // namespace tailrun
