// The user's regional number settings on Windows, from the locale information
// of the user's default locale.
#include <windows.h>

#include <cstdlib>

#include "os/os.hpp"

namespace tailrun::os {

namespace {

std::string locale_text(LCTYPE item) {
  char buffer[64];
  const int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, item, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer) : std::string();
}

int locale_number(LCTYPE item) {
  const std::string text = locale_text(item);
  if (text.empty()) return -1;
  return std::atoi(text.c_str());
}

}  // namespace

RegionalSettings regional_settings() {
  RegionalSettings settings;
  settings.thousands_separator = locale_text(LOCALE_STHOUSAND);
  settings.currency_symbol = locale_text(LOCALE_SCURRENCY);
  settings.currency_positive_pattern = locale_number(LOCALE_ICURRENCY);
  settings.currency_negative_pattern = locale_number(LOCALE_INEGCURR);
  return settings;
}

int compare_text_ignoring_case(std::string_view a, std::string_view b) {
  const int r = CompareStringA(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.data(),
                               static_cast<int>(a.size()), b.data(), static_cast<int>(b.size()));
  return r == 0 ? 0 : r - CSTR_EQUAL;  // 0 is a failure: taken as equal
}

}  // namespace tailrun::os
