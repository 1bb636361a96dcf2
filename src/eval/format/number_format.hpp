// Number-to-text conversions: the five number formats of the decimal engine and the
// named conversions that the evaluator, the print statements and the raw output use.
#pragma once

#include <cstdint>
#include <string>

#include "eval/format/format_settings.hpp"

namespace tailrun {

enum class FloatFormat : uint8_t {
  kGeneral = 0,   // shortest of fixed and scientific, [precision] significant digits
  kExponent = 1,  // d.ddddE+xx: [precision] digits, at least [digits] exponent digits
  kFixed = 2,     // ddd.dd: [digits] decimals
  kNumber = 3,    // d,ddd.dd: fixed with thousands separators
  kCurrency = 4,  // the number format placed into the currency pattern
};

// The decimal engine. [precision] is clamped to 2..18. [digits] is the minimum exponent
// digit count for the exponent format (0..3; other values give no padding) and the
// number of decimals (at most 18) for fixed, number and currency, which fall back to the
// general format when the integer part has more digits than the precision. Non-finite
// values give "INF", "-INF" or "NAN".
std::string format_float(double value, FloatFormat format, int32_t precision, int32_t digits,
                         const FormatSettings& settings);

// The formatted-number function: [format_code] is taken as a byte, and any byte other
// than 0 to 4 selects the general format.
std::string formatted_number_text(double value, int32_t format_code, int32_t precision,
                                  int32_t digits, const FormatSettings& settings);

// General format, 15 significant digits: numbers joining a string expression, page
// printing, read-data items.
std::string general_text(double value, const FormatSettings& settings);

// General format, 9 significant digits: the text-from-number function.
std::string short_general_text(double value, const FormatSettings& settings);

// A number printed to the console or the printer: an integral value within the signed
// 32-bit range as a decimal integer; another integral value with 1 decimal, right-aligned
// in 16 characters; any other value with 9 decimals, right-aligned in 9 characters.
std::string print_text(double value, const FormatSettings& settings);

// A number written by the raw output statement (and into a screen page): an integral
// value within the signed 32-bit range as a decimal integer, anything else as the
// general text.
std::string raw_output_text(double value, const FormatSettings& settings);

}  // namespace tailrun
