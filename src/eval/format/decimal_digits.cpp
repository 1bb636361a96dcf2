#include "eval/format/decimal_digits.hpp"

#include <charconv>
#include <cmath>

#include "base/exact_decimal.hpp"

namespace tailrun {

namespace {

void drop_trailing_zeros(DecimalDigits& number) {
  const size_t last = number.digits.find_last_not_of('0');
  number.digits.resize(last == std::string::npos ? 0 : last + 1);
  if (number.digits.empty()) {
    number.exponent = 0;
    number.negative = false;
  }
}

// Parses the signed decimal exponent that follows the 'e' of the scientific form.
int parse_exponent(const char* first, const char* last) {
  int value = 0;
  std::from_chars(*first == '+' ? first + 1 : first, last, value);
  return value;
}

}  // namespace

char DecimalDigits::digit_at(long long index) const {
  if (index < 0 || index >= static_cast<long long>(digits.size())) return '0';
  return digits[static_cast<size_t>(index)];
}

DecimalDigits reduce_to_significant_digits(double value) {
  DecimalDigits number;
  if (value == 0) return number;
  number.negative = std::signbit(value);
  // Scientific form with 17 digits after the point: d.ddddddddddddddddde+x, that is
  // 18 significant digits, correctly rounded half to even from the exact value.
  char text[48];
  const int length =
      print_scientific(text, sizeof text, std::fabs(value), kMaxSignificantDigits - 1);
  number.digits.assign(1, text[0]);
  number.digits.append(text + 2, kMaxSignificantDigits - 1);
  const char* exponent_text = text + 2 + (kMaxSignificantDigits - 1) + 1;
  number.exponent = parse_exponent(exponent_text, text + length) + 1;
  drop_trailing_zeros(number);
  return number;
}

void round_to_digits(DecimalDigits& number, long long keep) {
  if (keep >= static_cast<long long>(number.digits.size())) return;
  if (keep < 0) {
    number.digits.clear();
    drop_trailing_zeros(number);
    return;
  }
  const bool round_up = number.digits[static_cast<size_t>(keep)] >= '5';
  number.digits.resize(static_cast<size_t>(keep));
  if (round_up) {
    // Carry through trailing nines; they become zeros that are dropped below.
    long long i = keep - 1;
    while (i >= 0 && number.digits[static_cast<size_t>(i)] == '9') {
      number.digits[static_cast<size_t>(i)] = '0';
      --i;
    }
    if (i < 0) {
      number.digits.insert(number.digits.begin(), '1');
      ++number.exponent;
    } else {
      ++number.digits[static_cast<size_t>(i)];
    }
  }
  drop_trailing_zeros(number);
}

}  // namespace tailrun
