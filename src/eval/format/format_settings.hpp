// The separators, currency symbol and currency patterns that every number-to-text and
// text-to-number conversion uses. The runtime owns one instance; the decimal separator
// starts as '.' whatever the locale and only a program statement changes it.
#pragma once

#include <string>

namespace tailrun {

struct FormatSettings {
  char decimal_separator = '.';
  // A NUL thousands separator means no grouping at all.
  char thousands_separator = ',';
  std::string currency_symbol = "$";
  // 0 "$1", 1 "1$", 2 "$ 1", 3 "1 $"; any other number reads as 0.
  int currency_positive_pattern = 0;
  // 0 "($1)", 1 "-$1", 2 "$-1", 3 "$1-", 4 "(1$)", 5 "-1$", 6 "1-$", 7 "1$-", 8 "-1 $",
  // 9 "-$ 1", 10 "1 $-", 11 "$ 1-", 12 "$ -1", 13 "1- $", 14 "($ 1)", 15 "(1 $)";
  // any other number reads as 0.
  int currency_negative_pattern = 0;
};

}  // namespace tailrun
