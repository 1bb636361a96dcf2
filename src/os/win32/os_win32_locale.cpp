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

}  // namespace tailrun::os
