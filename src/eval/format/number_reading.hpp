// Text-to-number conversions: the strict conversion of a whole text, and the lenient
// number-reading function that first collects the characters a number can be made of.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tailrun {

// The strict conversion: optional spaces, an optional sign, digits with at most one
// [decimal_separator] (at least one digit in all), an optional exponent (e or E, an
// optional sign and at least one digit), optional spaces, and nothing else. The value is
// the nearest double; a magnitude beyond the double range fails, one below it gives 0.
std::optional<double> text_to_float(std::string_view text, char decimal_separator);

// The characters that the number-reading function takes from [text] before it stops:
// spaces are skipped, a second separator, a misplaced sign, a second exponent letter or
// any other character ends the collection.
std::string collect_number_text(std::string_view text, char decimal_separator);

// Collects the number text and converts it: 0 when nothing was collected; nullopt when
// the collected text is not a valid number.
std::optional<double> try_number_from_text(std::string_view text, char decimal_separator);

// As try_number_from_text, raising "'<collected>' is not a valid floating point value"
// when the collected text is not a valid number.
double number_from_text(std::string_view text, char decimal_separator);

}  // namespace tailrun
