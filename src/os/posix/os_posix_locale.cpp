// The user's regional number settings on POSIX systems: the C library's
// locale data for the locale the environment names (LC_ALL, LC_NUMERIC,
// LC_MONETARY, LANG), read through a locale object of its own so that the
// process's locale, and with it every conversion the runtime makes, stays "C".
#include <locale.h>

#include <climits>
#include <clocale>

#include "os/os.hpp"

namespace tailrun::os {

namespace {

// A separator as one byte: the C library gives UTF-8 texts, and the separators
// that take several bytes there are spaces of various widths, or the
// right single quotation mark that some locales group with.
std::string single_byte_separator(const char* text) {
  const std::string s = text == nullptr ? "" : text;
  if (s.size() <= 1) return s;
  if (s == "\xE2\x80\x99") return "'";
  return " ";
}

// The system's number of a negative currency pattern, from whether the symbol
// comes first, whether a space separates it, and where the sign goes
// (0 parentheses, 1 before everything, 2 after everything, 3 just before the
// symbol, 4 just after it).
int negative_pattern(int symbol_first, int space, int sign_position) {
  static constexpr int kPatterns[2][2][5] = {
      {{4, 5, 7, 6, 7}, {15, 8, 10, 13, 10}},  // symbol after the number: no space, space
      {{0, 1, 3, 1, 2}, {14, 9, 11, 9, 12}},   // symbol before the number
  };
  if (symbol_first < 0 || symbol_first > 1 || sign_position < 0 || sign_position > 4) return -1;
  return kPatterns[symbol_first][space == 1 ? 1 : 0][sign_position];
}

int positive_pattern(int symbol_first, int space) {
  if (symbol_first < 0 || symbol_first > 1) return -1;
  return (symbol_first ? 0 : 1) + (space == 1 ? 2 : 0);
}

}  // namespace

RegionalSettings regional_settings() {
  RegionalSettings settings;
  locale_t user = newlocale(LC_ALL_MASK, "", static_cast<locale_t>(0));
  if (user == static_cast<locale_t>(0)) return settings;
  const locale_t previous = uselocale(user);
  const struct lconv* conv = localeconv();
  settings.thousands_separator = single_byte_separator(conv->thousands_sep);
  settings.currency_symbol = conv->currency_symbol == nullptr ? "" : conv->currency_symbol;
  if (conv->p_cs_precedes != CHAR_MAX)
    settings.currency_positive_pattern =
        positive_pattern(conv->p_cs_precedes, conv->p_sep_by_space);
  if (conv->n_cs_precedes != CHAR_MAX && conv->n_sign_posn != CHAR_MAX)
    settings.currency_negative_pattern =
        negative_pattern(conv->n_cs_precedes, conv->n_sep_by_space, conv->n_sign_posn);
  uselocale(previous);
  freelocale(user);
  return settings;
}

int compare_text_ignoring_case(std::string_view a, std::string_view b) {
  const auto fold = [](char c) {
    const auto u = static_cast<unsigned char>(c);
    return u >= 'a' && u <= 'z' ? u - 32 : u;
  };
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i)
    if (const int d = fold(a[i]) - fold(b[i]); d != 0) return d;
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

}  // namespace tailrun::os
