// Number-to-text and text-to-number conversions: the decimal engine, its five formats,
// the named conversions, the formatted-text function and the number-reading function.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "eval/format/decimal_digits.hpp"
#include "eval/format/format_function.hpp"
#include "eval/format/format_settings.hpp"
#include "eval/format/number_format.hpp"
#include "eval/format/number_reading.hpp"

namespace tailrun {
namespace {

// Default settings. The cases below expect them to write '.' as the decimal point and ',' between
// thousands, and to use the currency patterns that give "$1,234.50" and "($1,234.50)".
const FormatSettings kDefaults;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The message of the RuntimeError that [action] raises, or "" when it raises none.
template <typename Action>
std::string error_of(Action action) {
  // Only RuntimeError is caught, so any other exception escapes and fails the calling test. An
  // error with an empty message reads the same as no error.
  try {
    action();
  } catch (const RuntimeError& error) {
    return error.what();
  }
  return "";
}

// ---- digits ----

TEST(DecimalDigits, ReducesToEighteenDigitsHalfToEven) {
  struct Case {
    double value;
    const char* digits;
    // The digits are read as 0.digits times ten to this power: 123.5 gives "1235" and 3, since
    // 0.1235 × 10^3 = 123.5, and 1.0 gives "1" and 1.
    int exponent;
  };
  const Case cases[] = {
      {123.5, "1235", 3},
      {0.015625, "15625", -1},
      {123.4, "123400000000000006", 3},  // 123.400000000000005684...
      {1.0, "1", 1},
      {0.1, "100000000000000006", 0},  // 0.1000000000000000055511...
      {1.0 / 3, "333333333333333315", 0},
      // 2^-26 is exactly 1.490116119384765625e-8: a tie at the 19th digit goes to even.
      {std::ldexp(1.0, -26), "149011611938476562", -7},
      // 3 * 2^-26 is exactly 4.470348358154296875e-8: this tie goes up, to even.
      {std::ldexp(3.0, -26), "447034835815429688", -7},
      // 2^-25 = 2.98023223876953125e-8 has 18 digits and needs no rounding.
      {std::ldexp(1.0, -25), "298023223876953125", -7},
      {1e300, "100000000000000005", 301},
      {5e-324, "494065645841246544", -323},
  };
  for (const Case& c : cases) {
    // At most eighteen significant digits are kept, trailing zeros are dropped, and the sign is
    // held apart in negative.
    const DecimalDigits number = reduce_to_significant_digits(c.value);
    EXPECT_EQ(number.digits, c.digits) << c.value;
    EXPECT_EQ(number.exponent, c.exponent) << c.value;
    EXPECT_FALSE(number.negative) << c.value;
  }
}

TEST(DecimalDigits, SignAndZero) {
  EXPECT_TRUE(reduce_to_significant_digits(-2.5).negative);
  EXPECT_EQ(reduce_to_significant_digits(-2.5).digits, "25");
  // Negative zero loses its sign and, being zero, takes exponent 0.
  const DecimalDigits zero = reduce_to_significant_digits(-0.0);
  EXPECT_TRUE(zero.is_zero());
  EXPECT_FALSE(zero.negative);
  EXPECT_EQ(zero.exponent, 0);
}

TEST(DecimalDigits, RoundsFiveAndAboveAwayFromZero) {
  struct Case {
    const char* digits;
    int exponent;
    // keep counts leading digits, not places after the point: "9996" with exponent 3 is 999.6, and
    // keeping 3 carries it to 1000, stored as "1" with exponent 4.
    int keep;
    const char* rounded;
    int rounded_exponent;
  };
  // Only the first dropped digit decides, so "1249" keeps "12" and is not rounded twice. A zero
  // result, as from "4999" at keep 0 or "123" at keep -1, is empty digits with exponent 0.
  // Trailing zeros of a result are dropped: "1201" becomes "12".
  const Case cases[] = {
      {"125", 0, 2, "13", 0},  {"124", 0, 2, "12", 0},  {"1249", 0, 2, "12", 0},
      {"9996", 3, 3, "1", 4},  {"995", 1, 2, "1", 2},   {"5", -2, 0, "1", -1},
      {"4999", -2, 0, "", 0},  {"123", 5, -1, "", 0},   {"123", 5, 3, "123", 5},
      {"123", 5, 7, "123", 5}, {"1201", 1, 3, "12", 1},
  };
  for (const Case& c : cases) {
    DecimalDigits number;
    number.digits = c.digits;
    number.exponent = c.exponent;
    round_to_digits(number, c.keep);
    EXPECT_EQ(number.digits, c.rounded) << c.digits << " keep " << c.keep;
    EXPECT_EQ(number.exponent, c.rounded_exponent) << c.digits << " keep " << c.keep;
  }
}

// ---- named conversions ----

struct TextCase {
  double value;
  const char* text;
};

TEST(ShortGeneralText, NineSignificantDigits) {
  const TextCase cases[] = {
      {1.0 / 3, "0.333333333"},
      {1e10, "1E10"},
      {0.00001, "1E-5"},
      {0.0001, "0.0001"},
      {1.5, "1.5"},
      {100, "100"},
      {123456789, "123456789"},
      {1234567890, "1.23456789E9"},
      {-0.5, "-0.5"},
      {2.0 / 3, "0.666666667"},
      {0, "0"},
      {-0.0, "0"},
      {999999999.5, "1E9"},
      {-1e-7, "-1E-7"},
      {0.000123456789, "0.000123456789"},
  };
  // The plain form holds from 0.0001 up to nine integer digits. 1e-5 and 1234567890 switch to the
  // E form, and so does 999999999.5, because rounding it to nine digits carries into a tenth.
  for (const TextCase& c : cases) EXPECT_EQ(short_general_text(c.value, kDefaults), c.text);
}

TEST(GeneralText, FifteenSignificantDigits) {
  const TextCase cases[] = {
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {1.0 / 3, "0.333333333333333"},
      {999999999999999, "999999999999999"},
      {1e15, "1E15"},
      {123456789012345678.0, "1.23456789012346E17"},
      {-1234.5, "-1234.5"},
      {1e-4, "0.0001"},
      {1.5e-4, "0.00015"},
      {1e-5, "1E-5"},
      {1e300, "1E300"},
      {std::ldexp(1.0, -26), "1.49011611938477E-8"},
      // Exactly 2.421072493769444999856...: the 18-digit reduction gives ...4450, whose
      // rounding to 15 digits then goes up, although the exact value would round down.
      {2.421072493769445, "2.42107249376945"},
      {kInf, "INF"},
      {-kInf, "-INF"},
      {kNaN, "NAN"},
  };
  // Fifteen digits hide the binary error of 0.1 + 0.2, which needs seventeen to show. Values that
  // are not finite become INF, -INF and NAN.
  for (const TextCase& c : cases) EXPECT_EQ(general_text(c.value, kDefaults), c.text);
}

TEST(PrintText, IntegersFixedNineDecimalsAndWideFallback) {
  const TextCase cases[] = {
      {3, "3"},
      {-3, "-3"},
      {0, "0"},
      {-0.0, "0"},
      {2.5, "2.500000000"},
      {-0.25, "-0.250000000"},
      {1.5, "1.500000000"},
      {1.0 / 3, "0.333333333"},
      {2.0 / 3, "0.666666667"},
      {123456789.123, "123456789.122999996"},
      {0.0000000004, "0.000000000"},
      {-0.0000000004, "0.000000000"},
      {0.0000000005, "0.000000001"},
      {2147483647, "2147483647"},
      {-2147483648.0, "-2147483648"},
      {2147483648.0, "    2147483648.0"},
      {-2147483649.0, "   -2147483649.0"},
      {1e12, " 1000000000000.0"},
      {1e15, "1000000000000000.0"},
      {kInf, "      INF"},
      {kNaN, "      NAN"},
  };
  // Whole numbers inside the 32-bit range print bare. Other values print with nine decimals taken
  // from the 18-digit reduction, which is why 123456789.123 shows ...122999996. A result that
  // rounds to zero drops its sign. Whole numbers outside the range get ".0" and are right-aligned
  // to 16 characters, which longer texts such as 1e15 overrun. INF and NAN are right-aligned to 9.
  for (const TextCase& c : cases) EXPECT_EQ(print_text(c.value, kDefaults), c.text);
}

TEST(PrintText, IntegerPartBeyondEighteenDigitsIsPaddedWithZeros) {
  // 1e300 reduces to 18 digits with exponent 301, so 301 - 18 = 283 zeros fill the rest of the
  // integer part.
  const std::string expected = "100000000000000005" + std::string(283, '0') + ".0";
  EXPECT_EQ(print_text(1e300, kDefaults), expected);
}

TEST(RawOutputText, IntegersThenGeneralText) {
  const TextCase cases[] = {
      {3, "3"},
      {-7, "-7"},
      {2.5, "2.5"},
      {1e12, "1000000000000"},
      {1e20, "1E20"},
      {1.0 / 3, "0.333333333333333"},
      {-2147483648.0, "-2147483648"},
  };
  // Unlike print_text, 1e12 stays a plain whole number although it is beyond 32 bits, while 1e20
  // falls back to the fifteen-digit general form.
  for (const TextCase& c : cases) EXPECT_EQ(raw_output_text(c.value, kDefaults), c.text);
}

TEST(NamedConversions, UseTheDecimalSeparator) {
  FormatSettings settings;
  settings.decimal_separator = ',';
  // The separator also reaches the E form and the padded wide fallback.
  EXPECT_EQ(general_text(1.5, settings), "1,5");
  EXPECT_EQ(short_general_text(1234567890, settings), "1,23456789E9");
  EXPECT_EQ(print_text(2.5, settings), "2,500000000");
  EXPECT_EQ(print_text(1e12, settings), " 1000000000000,0");
  EXPECT_EQ(raw_output_text(0.25, settings), "0,25");
}

// ---- the formats ----

struct FormatCase {
  double value;
  // The code selects general (0), exponent (1), fixed (2), number (3) or currency (4), as the
  // tests below group them.
  int32_t format;
  // Significant digits kept.
  int32_t precision;
  // Decimals for fixed, number and currency; for the exponent form, the least count of exponent
  // digits.
  int32_t digits;
  const char* text;
};

void expect_formats(const FormatCase* first, const FormatCase* last,
                    const FormatSettings& settings) {
  // Walks the half-open range [first, last), so callers pass std::begin and std::end of a case
  // array.
  for (const FormatCase* c = first; c != last; ++c) {
    EXPECT_EQ(formatted_number_text(c->value, c->format, c->precision, c->digits, settings),
              c->text)
        << c->value << " format " << c->format << " precision " << c->precision << " digits "
        << c->digits;
  }
}

TEST(FormattedNumber, General) {
  // Precision is clamped to 2..18 and digits is ignored. The E form appears when the value needs
  // more integer digits than the precision allows, as 1234.5 does at precision 3.
  const FormatCase cases[] = {
      {1234.5, 0, 15, 0, "1234.5"},
      {1234.5, 0, 4, 0, "1235"},
      {1234.5, 0, 3, 9, "1.23E3"},
      {1234.5, 0, 1, 0, "1.2E3"},                   // precision below 2 counts as 2
      {1.0 / 3, 0, 30, 0, "0.333333333333333315"},  // and above 18 as 18
      {std::ldexp(1.0, -26), 0, 18, 0, "1.49011611938476562E-8"},
      {0.00012345, 0, 4, 0, "0.0001234"},  // exactly 0.000123449999...
      {-0.001, 0, 15, 0, "-0.001"},
      {0, 0, 15, 0, "0"},
  };
  expect_formats(std::begin(cases), std::end(cases), kDefaults);
}

TEST(FormattedNumber, Exponent) {
  // Digits 2 and 3 pad the exponent to that many figures, while 0, 4 and -1 give no padding. The
  // exponent sign is always written, a wider exponent such as 300 is never cut, and a carry such
  // as 9.99 rounding to 10 raises the exponent.
  const FormatCase cases[] = {
      {1234.5, 1, 6, 2, "1.23450E+03"},  {1234.5, 1, 6, 0, "1.23450E+3"},
      {1234.5, 1, 6, 3, "1.23450E+003"}, {1234.5, 1, 6, 4, "1.23450E+3"},
      {1234.5, 1, 6, -1, "1.23450E+3"},  {-0.00012345, 1, 4, 2, "-1.234E-04"},
      {0.000125, 1, 2, 2, "1.3E-04"},    {9.99, 1, 2, 1, "1.0E+1"},
      {0, 1, 4, 2, "0.000E+00"},         {1e-300, 1, 3, 2, "1.00E-300"},
  };
  expect_formats(std::begin(cases), std::end(cases), kDefaults);
}

TEST(FormattedNumber, Fixed) {
  // Precision bounds the total significant digits. When the integer part needs more, the general E
  // form is used, including when rounding 999.5 adds a fourth digit. Halves round away from zero,
  // a zero result drops its minus sign, decimals stop at 18, and a negative digits count rounds to
  // tens, hundreds and so on.
  const FormatCase cases[] = {
      {1234.5, 2, 10, 2, "1234.50"},
      {1234.5, 2, 3, 2, "1.23E3"},  // more integer digits than the precision
      {999.5, 2, 3, 0, "1E3"},      // rounding makes the fourth integer digit
      {999.4, 2, 3, 0, "999"},
      {0.125, 2, 15, 2, "0.13"},
      {-0.125, 2, 15, 2, "-0.13"},
      {0.005, 2, 15, 2, "0.01"},
      {0.004, 2, 15, 2, "0.00"},
      {-0.004, 2, 15, 2, "0.00"},
      {2.5, 2, 15, 0, "3"},
      {-2.5, 2, 15, 0, "-3"},
      {0.5, 2, 15, 25, "0.500000000000000000"},  // at most 18 decimals
      {1.0 / 3, 2, 5, 8, "0.33333000"},          // 5 significant digits, then zeros
      {123456789, 2, 15, -3, "123457000"},       // a negative count rounds left of the point
      {0, 2, 15, 3, "0.000"},
  };
  expect_formats(std::begin(cases), std::end(cases), kDefaults);
}

TEST(FormattedNumber, NumberGroupsThousands) {
  // The fixed rules apply, plus thousands groups. The E fallback, as for 1234567 at precision 5,
  // carries no separators.
  const FormatCase cases[] = {
      {1234.5, 3, 10, 2, "1,234.50"}, {-1234567.891, 3, 15, 2, "-1,234,567.89"},
      {123, 3, 15, 0, "123"},         {123456, 3, 15, 1, "123,456.0"},
      {0.5, 3, 15, 2, "0.50"},        {1234567, 3, 5, 2, "1.2346E6"},
  };
  expect_formats(std::begin(cases), std::end(cases), kDefaults);
}

TEST(FormattedNumber, CurrencyUsesTheDefaultPatterns) {
  // A negative value that rounds to zero, such as -0.001, is written with the positive pattern.
  const FormatCase cases[] = {
      {1234.5, 4, 15, 2, "$1,234.50"},
      {-1234.5, 4, 15, 2, "($1,234.50)"},
      {-0.001, 4, 15, 2, "$0.00"},
      {5, 4, 15, 0, "$5"},
  };
  expect_formats(std::begin(cases), std::end(cases), kDefaults);
}

TEST(FormattedNumber, CurrencyPatterns) {
  FormatSettings settings;
  settings.currency_symbol = "EUR";
  // Patterns 0 to 3 put the symbol before or after the number, without or with a space.
  const char* const positive[] = {"EUR1.50", "1.50EUR", "EUR 1.50", "1.50 EUR"};
  for (int pattern = 0; pattern < 4; ++pattern) {
    settings.currency_positive_pattern = pattern;
    EXPECT_EQ(formatted_number_text(1.5, 4, 15, 2, settings), positive[pattern]) << pattern;
  }
  const char* const negative[] = {"(EUR1.50)", "-EUR1.50",  "EUR-1.50",   "EUR1.50-",
                                  "(1.50EUR)", "-1.50EUR",  "1.50-EUR",   "1.50EUR-",
                                  "-1.50 EUR", "-EUR 1.50", "1.50 EUR-",  "EUR 1.50-",
                                  "EUR -1.50", "1.50- EUR", "(EUR 1.50)", "(1.50 EUR)"};
  // Each of the sixteen negative patterns places the sign or the parentheses differently around
  // the symbol and the number.
  for (int pattern = 0; pattern < 16; ++pattern) {
    settings.currency_negative_pattern = pattern;
    EXPECT_EQ(formatted_number_text(-1.5, 4, 15, 2, settings), negative[pattern]) << pattern;
  }
  // Codes outside the ranges, here 9 and -1, act as pattern 0 for both signs.
  settings.currency_positive_pattern = 9;
  settings.currency_negative_pattern = -1;
  EXPECT_EQ(formatted_number_text(1.5, 4, 15, 2, settings), "EUR1.50");
  EXPECT_EQ(formatted_number_text(-1.5, 4, 15, 2, settings), "(EUR1.50)");
}

TEST(FormattedNumber, FormatCodeIsTakenAsAByte) {
  // Only the low byte of the code counts: 258 is 2 and 259 is 3. -1 becomes 255, an unknown code
  // written in the general form, where digits is ignored.
  const FormatCase cases[] = {
      {1234.5, 5, 15, 2, "1234.5"},      // unknown codes are general
      {1234.5, -1, 15, 2, "1234.5"},     // 255
      {1234.5, 258, 15, 2, "1234.50"},   // 2, fixed
      {1234.5, 259, 15, 2, "1,234.50"},  // 3, number
  };
  expect_formats(std::begin(cases), std::end(cases), kDefaults);
}

TEST(FormattedNumber, NotFiniteValues) {
  // In every format, infinities keep their sign and NaN loses it.
  for (int32_t format = 0; format <= 4; ++format) {
    EXPECT_EQ(formatted_number_text(kInf, format, 15, 2, kDefaults), "INF");
    EXPECT_EQ(formatted_number_text(-kInf, format, 15, 2, kDefaults), "-INF");
    EXPECT_EQ(formatted_number_text(-kNaN, format, 15, 2, kDefaults), "NAN");
  }
}

TEST(FormattedNumber, OtherSeparators) {
  FormatSettings settings;
  settings.decimal_separator = ',';
  settings.thousands_separator = '.';
  EXPECT_EQ(formatted_number_text(1234.5, 3, 15, 2, settings), "1.234,50");
  EXPECT_EQ(formatted_number_text(1234.5, 1, 3, 2, settings), "1,23E+03");
  // A zero thousands separator turns grouping off.
  settings.thousands_separator = '\0';
  EXPECT_EQ(formatted_number_text(1234567.5, 3, 15, 1, settings), "1234567,5");
}

// ---- the formatted-text function ----

FormatArg float_arg(double value) { return make_format_arg(FormatArgKind::kFloat, value, ""); }
// make_format_arg converts by kind, so an integer slot truncates toward zero: 2.9 is stored as 2.
FormatArg int_arg(double value) { return make_format_arg(FormatArgKind::kInteger, value, ""); }
FormatArg text_arg(const std::string& text) {
  return make_format_arg(FormatArgKind::kText, 0, text);
}

// Uses the default settings unless others are given.
std::string format_with(const std::string& format, const std::vector<FormatArg>& args,
                        const FormatSettings& settings = kDefaults) {
  return format_text(format, args, settings);
}

TEST(FormatFunction, Directives) {
  // Precision means different things per directive. %f takes two decimals by default and rounds
  // halves away from zero. %e counts significant digits and writes a three-figure exponent. %.3s
  // cuts the text. %x, %X and %u show a negative integer as its 32-bit two's complement.
  EXPECT_EQ(format_with("%5.2f", {float_arg(3.14159)}), " 3.14");
  EXPECT_EQ(format_with("%d", {int_arg(2.9)}), "2");
  EXPECT_EQ(format_with("%d", {int_arg(-2.9)}), "-2");
  EXPECT_EQ(format_with("%s", {text_arg("x")}), "x");
  EXPECT_EQ(format_with("%x", {int_arg(255)}), "FF");
  EXPECT_EQ(format_with("%X", {int_arg(-1)}), "FFFFFFFF");
  EXPECT_EQ(format_with("%u", {int_arg(-1)}), "4294967295");
  EXPECT_EQ(format_with("%e", {float_arg(3.14159)}), "3.14159000000000E+000");
  EXPECT_EQ(format_with("%.3e", {float_arg(-31415.9)}), "-3.14E+004");
  EXPECT_EQ(format_with("%g", {float_arg(1.0 / 3)}), "0.333333333333333");
  EXPECT_EQ(format_with("%.4g", {float_arg(1234.5)}), "1235");
  EXPECT_EQ(format_with("%f", {float_arg(2)}), "2.00");
  EXPECT_EQ(format_with("%.0f", {float_arg(2.5)}), "3");
  EXPECT_EQ(format_with("%.f", {float_arg(2.4)}), "2");
  // Fixed output writes 1e17 in full, but 1e19 falls back to the general form.
  EXPECT_EQ(format_with("%f", {float_arg(1e17)}), "100000000000000000.00");
  EXPECT_EQ(format_with("%f", {float_arg(1e19)}), "1E19");
  EXPECT_EQ(format_with("%n", {float_arg(1234567.891)}), "1,234,567.89");
  EXPECT_EQ(format_with("%m", {float_arg(-5)}), "($5.00)");
  EXPECT_EQ(format_with("%.1m", {float_arg(5)}), "$5.0");
  EXPECT_EQ(format_with("%.3s", {text_arg("abcdef")}), "abc");
}

TEST(FormatFunction, WidthAlignmentAndMinimumDigits) {
  EXPECT_EQ(format_with("[%5d]", {int_arg(42)}), "[   42]");
  EXPECT_EQ(format_with("[%-5d]", {int_arg(42)}), "[42   ]");
  // A precision on %d or %x is a least digit count, filled with zeros after the sign. A width only
  // pads, on the left unless '-' is given, and never cuts.
  EXPECT_EQ(format_with("[%.5d]", {int_arg(-12)}), "[-00012]");
  EXPECT_EQ(format_with("[%8.3x]", {int_arg(10)}), "[     00A]");
  EXPECT_EQ(format_with("[%1d]", {int_arg(123)}), "[123]");
  EXPECT_EQ(format_with("[%-6s]", {text_arg("ab")}), "[ab    ]");
  // Each '*' takes the next integer argument, width before precision, ahead of the value.
  EXPECT_EQ(format_with("[%*d]", {int_arg(4), int_arg(7)}), "[   7]");
  EXPECT_EQ(format_with("[%-*.*f]", {int_arg(6), int_arg(1), float_arg(2.25)}), "[2.3   ]");
}

TEST(FormatFunction, IndexesPercentAndPlainText) {
  EXPECT_EQ(format_with("%1:s %0:s", {text_arg("a"), text_arg("b")}), "b a");
  // An index sets the position, and an unindexed directive takes the argument after the one used
  // before it: here 1, then 2, then 0, then 1.
  EXPECT_EQ(format_with("%1:s %s %0:s %s", {text_arg("a"), text_arg("b"), text_arg("c")}),
            "b c a b");
  EXPECT_EQ(format_with("%0:-4d|", {int_arg(1)}), "1   |");
  EXPECT_EQ(format_with("100%%", {}), "100%");
  EXPECT_EQ(format_with("no directives", {}), "no directives");
  EXPECT_EQ(format_with("", {}), "");
}

TEST(FormatFunction, UsesTheSettings) {
  FormatSettings settings;
  settings.decimal_separator = ',';
  settings.thousands_separator = ' ';
  settings.currency_symbol = "kr";
  settings.currency_positive_pattern = 3;
  EXPECT_EQ(format_with("%.1f", {float_arg(1.25)}, settings), "1,3");
  EXPECT_EQ(format_with("%n", {float_arg(12345)}, settings), "12 345,00");
  EXPECT_EQ(format_with("%m", {float_arg(12)}, settings), "12,00 kr");
}

TEST(FormatFunction, Errors) {
  struct Case {
    const char* format;
    std::vector<FormatArg> args;
  };
  const Case cases[] = {
      {"%d", {float_arg(1)}},
      {"%f", {int_arg(1)}},
      {"%s", {int_arg(1)}},
      {"%g", {text_arg("1")}},
      {"%d", {}},
      {"%d %d", {int_arg(1)}},
      {"%2:d", {int_arg(1), int_arg(2)}},
      {"%q", {int_arg(1)}},
      {"%5", {int_arg(1)}},
      {"%", {}},
      {"%*d", {float_arg(3), int_arg(1)}},
      {"%-3:d", {int_arg(1)}},
  };
  for (const Case& c : cases) {
    // Every kind of failure raises the same message quoting the whole format: a wrong argument
    // kind or count, an unknown letter, an unclosed directive or a float for '*'.
    EXPECT_EQ(error_of([&] { format_with(c.format, c.args); }),
              std::string("Format '") + c.format + "' invalid or incompatible with argument")
        << c.format;
  }
}

TEST(FormatFunction, SlotKindsComeFromTheFormatText) {
  using K = FormatArgKind;
  struct Case {
    const char* format;
    std::vector<K> kinds;
  };
  const Case cases[] = {
      {"%d %s %5.2f %x %G %E %n %M %D %S",
       {K::kInteger, K::kText, K::kFloat, K::kInteger, K::kFloat, K::kFloat, K::kFloat, K::kFloat,
        K::kInteger, K::kText}},
      {"%1:s %-8.3e", {K::kText, K::kFloat}},
      // The scan does not know "%%": the second '%' is skipped and the 'd' of "done"
      // closes the slot.
      {"100%% done %d", {K::kInteger, K::kInteger}},
      // Letters that close no slot (u, p, z) are skipped as well.
      {"%u %s", {K::kText}},
      {"plain", {}},
      {"open %5", {}},
  };
  // Kinds are listed in the order the slots appear. An index such as "%1:s" does not reorder them,
  // and an unclosed "%5" adds none.
  for (const Case& c : cases) EXPECT_EQ(format_arg_kinds(c.format), c.kinds) << c.format;
}

TEST(FormatFunction, ArgumentsAreStoredByTheirSlotKind) {
  const FormatArg integer = make_format_arg(FormatArgKind::kInteger, -7.9, "ignored");
  EXPECT_EQ(integer.kind, FormatArgKind::kInteger);
  // Only the field of the given kind is filled, so a non-text kind leaves the text empty.
  EXPECT_EQ(integer.integer, -7);
  EXPECT_EQ(integer.text, "");
  const FormatArg number = make_format_arg(FormatArgKind::kFloat, 2.5, "ignored");
  EXPECT_EQ(number.number, 2.5);
  EXPECT_EQ(make_format_arg(FormatArgKind::kText, 3, "abc").text, "abc");
  // An integer slot refuses a value beyond 32 bits with the invalid-float-operation message.
  EXPECT_EQ(error_of([] { make_format_arg(FormatArgKind::kInteger, 3e9, ""); }), kInvalidFloatOp);
}

// ---- text to number ----

TEST(NumberReading, CollectsAndConverts) {
  struct Case {
    const char* text;
    double value;
  };
  // Characters that cannot belong to a number are skipped, so " 1 2.5x" reads as 12.5 and "12 34 "
  // as 1234. A second point, a minus that is not at the start or after e, or a second e ends the
  // collection. When nothing is collected the result is 0, and underflow such as "1e-400" also
  // gives 0 rather than an error.
  const Case cases[] = {
      {" 1 2.5x", 12.5}, {"1e5", 100000},
      {"3.4.5", 3.4},    {"abc", 0},
      {"12abc", 12},     {"  -1.5e2", -150},
      {"1,5", 1},        {"", 0},
      {"1e-5", 1e-5},    {"+7", 7},
      {"e5", 0},         {"1e5e3", 100000},
      {"1E+2", 100},     {".5", 0.5},
      {"5.", 5},         {"-.25", -0.25},
      {"1-2", 1},        {"0.1", 0.1},
      {"1e-400", 0},     {"12 34 ", 1234},
      {"1.5e3e", 1500},  {"1.7976931348623157e308", 1.7976931348623157e308},
  };
  for (const Case& c : cases) {
    // The two readers agree on every valid text; they differ only on invalid ones.
    EXPECT_EQ(number_from_text(c.text, '.'), c.value) << c.text;
    EXPECT_EQ(try_number_from_text(c.text, '.'), c.value) << c.text;
  }
}

TEST(NumberReading, CollectedText) {
  EXPECT_EQ(collect_number_text(" 1 2.5x", '.'), "12.5");
  // Collection keeps only what could start a number: a second minus or a point after e ends it.
  // "-e5" is still kept whole, though it is not a number.
  EXPECT_EQ(collect_number_text("--3", '.'), "-");
  EXPECT_EQ(collect_number_text("1e-5-", '.'), "1e-5");
  EXPECT_EQ(collect_number_text("1e.5", '.'), "1e");
  EXPECT_EQ(collect_number_text(".-5", '.'), ".");
  EXPECT_EQ(collect_number_text("-e5", '.'), "-e5");
}

TEST(NumberReading, InvalidCollectedTextRaises) {
  const char* const cases[][2] = {{"--3", "-"},   {"-x", "-"},    {"12e", "12e"},    {".", "."},
                                  {"-e5", "-e5"}, {"1e+", "1e+"}, {"1e400", "1e400"}};
  for (const auto& c : cases) {
    // The message quotes the collected text, not the input: "--3" is reported as '-'.
    const std::string expected = std::string("'") + c[1] + "' is not a valid floating point value";
    EXPECT_EQ(error_of([&] { number_from_text(c[0], '.'); }), expected) << c[0];
    EXPECT_FALSE(try_number_from_text(c[0], '.').has_value()) << c[0];
  }
}

TEST(NumberReading, UsesTheDecimalSeparator) {
  EXPECT_EQ(number_from_text("1,5", ','), 1.5);
  // With ',' as the separator, a '.' ends the collection, so "1.5" reads as 1.
  EXPECT_EQ(number_from_text("1.5", ','), 1);
  EXPECT_EQ(number_from_text("-2,5e1", ','), -25);
  EXPECT_EQ(error_of([] { number_from_text(",", ','); }),
            "',' is not a valid floating point value");
}

TEST(NumberReading, RoundTripsTheGeneralText) {
  FormatSettings settings;
  settings.decimal_separator = ',';
  EXPECT_EQ(general_text(1.5, settings), "1,5");
  EXPECT_EQ(number_from_text(general_text(1.5, settings), ','), 1.5);
  for (double value : {0.1, -123.456, 1e-5, 6.02214076e23, 1.0 / 3}) {
    // Seventeen significant digits are enough for each of these doubles to be read back unchanged.
    const std::string text = format_float(value, FloatFormat::kGeneral, 17, 0, kDefaults);
    EXPECT_EQ(number_from_text(text, '.'), value) << text;
  }
}

TEST(TextToFloat, WholeTextMustBeANumber) {
  // Stricter than number_from_text: only surrounding spaces are allowed. Any other stray
  // character, a lone sign or point, or an exponent that overflows makes the result empty.
  EXPECT_EQ(text_to_float("3.5", '.'), 3.5);
  EXPECT_EQ(text_to_float("  -3.5e1  ", '.'), -35);
  EXPECT_EQ(text_to_float("+0", '.'), 0);
  // Mantissa length and exponent are weighed together, so 1 followed by 400 zeros, times 1e-400,
  // is read exactly as 1.
  EXPECT_EQ(text_to_float("1" + std::string(400, '0') + "e-400", '.'), 1);
  EXPECT_EQ(text_to_float("0e999999999999", '.'), 0);
  EXPECT_EQ(text_to_float("0." + std::string(500, '0') + "1e500", '.'), 0.1);
  // Below the double range: subnormals are kept, smaller numbers read as 0.
  EXPECT_EQ(text_to_float("1e-310", '.'), 1e-310);
  EXPECT_EQ(text_to_float("4.9406564584124654e-324", '.'), std::ldexp(1.0, -1074));
  EXPECT_EQ(text_to_float("1e-400", '.'), 0);
  // Underflow keeps the sign: -1e-400 reads as negative zero.
  EXPECT_TRUE(std::signbit(*text_to_float("-1e-400", '.')));
  EXPECT_EQ(text_to_float("1.7976931348623157e308", '.'), 1.7976931348623157e308);
  const char* const invalid[] = {"",  " ", "abc",  "3.5x",  "3 5",   "1e",     "e1",
                                 "-", ".", "1..2", "1e5.0", "1e999", "-1e999", "1,5"};
  for (const char* text : invalid) {
    EXPECT_FALSE(text_to_float(text, '.').has_value()) << text;
  }
}

}  // namespace
}  // namespace tailrun
