/*
 * Turns doubles into text in general, exponent, fixed, number and currency forms. Non-finite
 * values become NAN, INF or -INF first. A finite value goes through reduce_to_significant_digits,
 * then round_to_digits to the form's limit, then a layout function that places the digits with the
 * separators from FormatSettings. format_float dispatches on the form. The other public functions
 * pick a form and a precision for particular uses, and print_text also right-aligns its result.
 */
#include "eval/format/number_format.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "base/numeric.hpp"
#include "eval/format/decimal_digits.hpp"

namespace tailrun {

namespace {

// Significant digits are clamped to 2 through 18, and decimals are capped at 18. General text uses
// 15 significant digits and the short form uses 9. Printed non-integers get 9 decimals in 9
// columns, and printed integers beyond 32 bits get 1 decimal in 16 columns.
constexpr int kMinPrecision = 2;
constexpr int kMaxDecimals = 18;
constexpr int kGeneralTextPrecision = 15;
constexpr int kShortGeneralTextPrecision = 9;
constexpr int kPrintDecimals = 9;
constexpr size_t kPrintWidth = 9;
constexpr int kWidePrintDecimals = 1;
constexpr size_t kWidePrintWidth = 16;

// Currency patterns: '$' stands for the currency symbol, '#' for the number text.
constexpr std::string_view kPositiveCurrencyPatterns[] = {"$#", "#$", "$ #", "# $"};
constexpr std::string_view kNegativeCurrencyPatterns[] = {
    "($#)", "-$#",  "$-#",  "$#-",  "(#$)", "-#$",  "#-$",   "#$-",
    "-# $", "-$ #", "# $-", "$ #-", "$ -#", "#- $", "($ #)", "(# $)"};

std::string non_finite_text(double value) {
  if (std::isnan(value)) return "NAN";
  return value < 0 ? "-INF" : "INF";
}

std::string sign_text(const DecimalDigits& number) {
  return number.negative && !number.is_zero() ? "-" : "";
}

// Switches to E notation when the integer part has more digits than [precision] or more than three
// zeros would follow the point. Digits "123" at exponent -3 give "0.000123", but at -4 they give
// "1.23E-5". At precision 15, "15" at exponent 21 gives "1.5E20". That exponent has no plus and no
// padding.
std::string general_layout(const DecimalDigits& number, int precision, char separator) {
  if (number.is_zero()) return "0";
  const std::string& digits = number.digits;
  const int exponent = number.exponent;
  std::string text = sign_text(number);
  if (exponent > precision || exponent < -3) {
    text += digits[0];
    if (digits.size() > 1) text.append(1, separator).append(digits, 1);
    return text + "E" + std::to_string(exponent - 1);
  }
  if (exponent <= 0) {
    return text.append("0").append(1, separator).append(-exponent, '0').append(digits);
  }
  // Digits "15" at exponent 3 give "150", and "12345" at exponent 2 give "12.345".
  const size_t integer_digits = static_cast<size_t>(exponent);
  text.append(digits, 0, integer_digits);
  if (digits.size() < integer_digits) text.append(integer_digits - digits.size(), '0');
  if (digits.size() > integer_digits) text.append(1, separator).append(digits, integer_digits);
  return text;
}

// Prints exactly [precision] digits, padding with zeros past the rounded ones: 1234.5 at precision
// 3 gives "1.23E+003". Zero gets exponent 0. The exponent is zero-padded only when
// [exponent_digits] is 0 to 3.
std::string exponent_layout(const DecimalDigits& number, int precision, int exponent_digits,
                            char separator) {
  std::string text = sign_text(number);
  text += number.digit_at(0);
  text += separator;
  for (int i = 1; i < precision; ++i) text += number.digit_at(i);
  const int exponent = number.is_zero() ? 0 : number.exponent - 1;
  text += exponent < 0 ? "E-" : "E+";
  std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
  if (exponent_digits >= 0 && exponent_digits <= 3 &&
      magnitude.size() < static_cast<size_t>(exponent_digits)) {
    magnitude.insert(0, static_cast<size_t>(exponent_digits) - magnitude.size(), '0');
  }
  return text + magnitude;
}

std::string integer_part(const DecimalDigits& number) {
  if (number.exponent <= 0) return "0";
  std::string text;
  for (int i = 0; i < number.exponent; ++i) text += number.digit_at(i);
  return text;
}

std::string grouped(const std::string& integer_digits, char thousands_separator) {
  if (thousands_separator == '\0') return integer_digits;
  std::string text;
  const size_t count = integer_digits.size();
  for (size_t i = 0; i < count; ++i) {
    // A separator goes before each digit that has a multiple of three digits after it: "1234567"
    // becomes "1,234,567".
    if (i > 0 && (count - i) % 3 == 0) text += thousands_separator;
    text += integer_digits[i];
  }
  return text;
}

// The unsigned fixed text: integer part, then [decimals] decimals when there are any.
std::string fixed_magnitude(const DecimalDigits& number, int decimals, char separator,
                            char thousands_separator) {
  std::string text = grouped(integer_part(number), thousands_separator);
  if (decimals <= 0) return text;
  text += separator;
  // Decimals are read from index [exponent] on, so a negative exponent yields zeros first: digits
  // "5" at exponent -1 with 2 decimals give "0.05".
  for (int i = 0; i < decimals; ++i) text += number.digit_at(number.exponent + i);
  return text;
}

std::string_view currency_pattern(bool negative, const FormatSettings& settings) {
  if (negative) {
    const int n = settings.currency_negative_pattern;
    return kNegativeCurrencyPatterns[n >= 0 && n < 16 ? n : 0];
  }
  const int n = settings.currency_positive_pattern;
  return kPositiveCurrencyPatterns[n >= 0 && n < 4 ? n : 0];
}

// The sign comes only from the pattern, so [magnitude] must be unsigned: -1.5 under pattern 0
// gives "($1.50)".
std::string currency_layout(const DecimalDigits& number, const std::string& magnitude,
                            const FormatSettings& settings) {
  const std::string_view pattern = currency_pattern(number.negative && !number.is_zero(), settings);
  std::string text;
  for (char c : pattern) {
    if (c == '$') {
      text += settings.currency_symbol;
    } else if (c == '#') {
      text += magnitude;
    } else {
      text += c;
    }
  }
  return text;
}

// Fixed, number and currency: rounded to [decimals] decimals within [precision]
// significant digits; the general format takes over when the integer part has more
// digits than the precision.
std::string decimal_format(DecimalDigits number, FloatFormat format, int precision, int decimals,
                           const FormatSettings& settings) {
  // Keeps the digits up to [decimals] places, within [precision]. For 1234.567 with 2 decimals,
  // exponent 4 keeps 6 digits, giving 1234.57. A keep of 0 can still round up: 0.006 (exponent -2)
  // becomes 0.01, while 0.001 becomes zero.
  round_to_digits(number, std::min<long long>(precision, 0LL + number.exponent + decimals));
  // This is tested after rounding, since a carry can lengthen the integer part. The general layout
  // then ignores the decimals, the grouping and the currency pattern.
  if (number.exponent > precision) {
    return general_layout(number, precision, settings.decimal_separator);
  }
  const char thousands = format == FloatFormat::kFixed ? '\0' : settings.thousands_separator;
  const std::string magnitude =
      fixed_magnitude(number, decimals, settings.decimal_separator, thousands);
  if (format == FloatFormat::kCurrency) return currency_layout(number, magnitude, settings);
  return sign_text(number) + magnitude;
}

// Fixed notation without the general fallback, right-aligned in [width] characters.
std::string print_fixed(double value, int decimals, size_t width, const FormatSettings& settings) {
  std::string text;
  if (!std::isfinite(value)) {
    text = non_finite_text(value);
  } else {
    DecimalDigits number = reduce_to_significant_digits(value);
    // Capped at 18 significant digits, but there is no general fallback however large the value.
    round_to_digits(number,
                    std::min<long long>(kMaxSignificantDigits, 0LL + number.exponent + decimals));
    text = sign_text(number) + fixed_magnitude(number, decimals, settings.decimal_separator, '\0');
  }
  if (text.size() < width) text.insert(0, width - text.size(), ' ');
  return text;
}

bool is_integral(double value) { return std::isfinite(value) && value == std::trunc(value); }

}  // namespace

std::string format_float(double value, FloatFormat format, int32_t precision, int32_t digits,
                         const FormatSettings& settings) {
  if (!std::isfinite(value)) return non_finite_text(value);
  // [precision] is clamped for every form. [digits] means exponent digits for the exponent form
  // and decimals for fixed, number and currency, where zero or less gives no separator.
  const int clamped_precision =
      std::clamp<int32_t>(precision, kMinPrecision, kMaxSignificantDigits);
  DecimalDigits number = reduce_to_significant_digits(value);
  switch (format) {
    case FloatFormat::kExponent:
      round_to_digits(number, clamped_precision);
      return exponent_layout(number, clamped_precision, digits, settings.decimal_separator);
    case FloatFormat::kFixed:
    case FloatFormat::kNumber:
    case FloatFormat::kCurrency:
      return decimal_format(number, format, clamped_precision, std::min(digits, kMaxDecimals),
                            settings);
    case FloatFormat::kGeneral:
    default:
      round_to_digits(number, clamped_precision);
      return general_layout(number, clamped_precision, settings.decimal_separator);
  }
}

std::string formatted_number_text(double value, int32_t format_code, int32_t precision,
                                  int32_t digits, const FormatSettings& settings) {
  const uint8_t code = static_cast<uint8_t>(format_code);
  // Only the low byte of [format_code] counts, and codes past the currency form fall back to the
  // general form.
  const FloatFormat format = code <= static_cast<uint8_t>(FloatFormat::kCurrency)
                                 ? FloatFormat{code}
                                 : FloatFormat::kGeneral;
  return format_float(value, format, precision, digits, settings);
}

std::string general_text(double value, const FormatSettings& settings) {
  return format_float(value, FloatFormat::kGeneral, kGeneralTextPrecision, 0, settings);
}

std::string short_general_text(double value, const FormatSettings& settings) {
  return format_float(value, FloatFormat::kGeneral, kShortGeneralTextPrecision, 0, settings);
}

std::string print_text(double value, const FormatSettings& settings) {
  // Non-integers, including NaN and infinities, print with 9 decimals: 2.5 gives "2.500000000".
  // Integers in the 32-bit range print bare, and larger ones get one decimal in 16 columns.
  if (!is_integral(value)) return print_fixed(value, kPrintDecimals, kPrintWidth, settings);
  if (fits_int32(value)) return std::to_string(static_cast<int32_t>(value));
  return print_fixed(value, kWidePrintDecimals, kWidePrintWidth, settings);
}

std::string raw_output_text(double value, const FormatSettings& settings) {
  // Integers in the 32-bit range print with no separator; anything else prints as 15-digit general
  // text.
  if (is_integral(value) && fits_int32(value)) {
    return std::to_string(static_cast<int32_t>(value));
  }
  return general_text(value, settings);
}

}  // namespace tailrun
