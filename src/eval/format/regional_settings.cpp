/*
 * Builds format settings whose regional fields come from the system values, each replaced by the
 * US default held in a default-constructed FormatSettings when it is empty or outside its range.
 */
#include "eval/format/regional_settings.hpp"

namespace tailrun {

FormatSettings with_regional_settings(FormatSettings settings,
                                      const os::RegionalSettings& regional) {
  const FormatSettings us;
  // Only the first character of the system separator is used.
  settings.thousands_separator = regional.thousands_separator.empty()
                                     ? us.thousands_separator
                                     : regional.thousands_separator[0];
  settings.currency_symbol =
      regional.currency_symbol.empty() ? us.currency_symbol : regional.currency_symbol;
  const int positive = regional.currency_positive_pattern;
  const int negative = regional.currency_negative_pattern;
  // Positive patterns 0 to 3 and negative patterns 0 to 15 are kept; any other value, e.g. -1,
  // falls back to the default.
  settings.currency_positive_pattern =
      positive >= 0 && positive <= 3 ? positive : us.currency_positive_pattern;
  settings.currency_negative_pattern =
      negative >= 0 && negative <= 15 ? negative : us.currency_negative_pattern;
  return settings;
}

}  // namespace tailrun
