// Numbers as text: the short general form, hexadecimal and binary digits, base
// conversion, the formatted number and the format function.
#include "builtin_test_support.hpp"

namespace tailrun {
namespace {

using testing::expect_values;

const char* const kInvalid = "error: Invalid floating point operation";

TEST(BuiltinConvert, TextFromNumberHasNineSignificantDigits) {
  expect_values({
      {"str(1.5)", "1.5"},
      {"str(100)", "100"},
      {"str(123456789)", "123456789"},
      {"str(1234567890)", "1.23456789E9"},
      {"str(-0.5)", "-0.5"},
      {"str(2 / 3)", "0.666666667"},
      {"str(1 / 3)", "0.333333333"},
      {"str(1e10)", "1E10"},
      {"str(0.00001)", "1E-5"},
      {"str(0.0001)", "0.0001"},
      {"str(0)", "0"},
      {"str(\"x\")", "0"},
  });
}

TEST(BuiltinConvert, HexadecimalAndBinaryOfTheLow32Bits) {
  expect_values({
      {"hex(255)", "000000FF"},
      {"hex(-1)", "FFFFFFFF"},
      {"hex(4294967295)", "FFFFFFFF"},
      {"hex(4294967296)", "00000000"},
      {"hex(2.5)", "00000002"},  // rounded half to even
      {"hex(3.5)", "00000004"},
      {"hex(1e19)", kInvalid},
      {"bin(5)", "101"},
      {"bin(0) + \"|\"", "|"},
      {"bin(-1)", "11111111111111111111111111111111"},
      {"bin(4294967298)", "10"},
  });
}

TEST(BuiltinConvert, BaseConversion) {
  expect_values({
      {"convbase(\"ff\", 16, 10)", "255"},
      {"convbase(\"FF\", 16, 2)", "11111111"},
      {"convbase(\"-10\", 10, 16)", "FFFFFFF6"},
      {"convbase(\"-1\", 10, 16)", "FFFFFFFF"},
      {"convbase(\"--12\", 10, 10)", "12"},  // each minus before the digits negates
      {"convbase(\"0\", 10, 2) + \"|\"", "|"},
      {"convbase(\"xyz\", 10, 10) + \"|\"", "|"},
      {"convbase(\"1z\", 16, 10)", "1"},  // z is 35: not a digit in base 16
      {"convbase(\"12-3\", 10, 10)", "12"},
      {"convbase(\"  7\", 10, 10)", "7"},
      {"convbase(\"10\", 66, 10)", "2"},  // bases are mapped into 2 to 65
      {"convbase(\"10\", 1, 10)", "65"},
      {"convbase(\"[\", 37, 10)", "36"},  // the characters after Z continue
      {"convbase(\"`\", 42, 10)", "41"},
      {"convbase(\"36\", 10, 40)", "["},
      {"convbase(\"1295\", 10, 36)", "ZZ"},
      {"convbase(\"4294967295\", 10, 16)", "FFFFFFFF"},
      {"convbase(\"18446744073709551615\", 10, 16)", kInvalid},  // beyond 64 bits
  });
}

TEST(BuiltinConvert, FormattedNumber) {
  // The in-process runs start with the system's regional settings; the tests
  // run in the C locale, where the US defaults apply.
  expect_values({
      {"formatnum(1234.5, 3, 10, 2)", "1,234.50"},
      {"formatnum(1234.5, 2, 3, 2)", "1.23E3"},  // more integer digits than the precision
      {"formatnum(1234.5, 2, 10, 3)", "1234.500"},
      {"formatnum(1234.5, 0, 15, 0)", "1234.5"},
      {"formatnum(1234.5, 1, 5, 2)", "1.2345E+03"},
      {"formatnum(1234.5, 4, 10, 2)", "$1,234.50"},
      {"formatnum(-1234.5, 4, 10, 2)", "($1,234.50)"},
      {"formatnum(1234.5, 9, 15, 0)", "1234.5"},      // unknown formats are general
      {"formatnum(1234.5, 259, 10, 2)", "1,234.50"},  // the format is taken as a byte
      {"formatnum(2.5, 2.9, 10, 1.9)", "2.5"},        // truncated operands
  });
}

TEST(BuiltinConvert, FormatDirectives) {
  expect_values({
      {"format(\"%5.2f\", 3.14159)", " 3.14"},
      {"format(\"%d\", 2.9)", "2"},
      {"format(\"%d\", -2.9)", "-2"},
      {"format(\"%s\", \"x\")", "x"},
      {"format(\"%x\", 255)", "FF"},
      {"format(\"%-5d|\", 42)", "42   |"},
      {"format(\"%5s|\", \"ab\")", "   ab|"},
      {"format(\"%.3d\", 7)", "007"},
      {"format(\"%.2s\", \"abcdef\")", "ab"},
      {"format(\"%e\", 1234.5)", "1.23450000000000E+003"},
      {"format(\"%g\", 0.5)", "0.5"},
      {"format(\"%n\", 1234567.891)", "1,234,567.89"},
      {"format(\"%m\", 2.5)", "$2.50"},
      {"format(\"%.0f\", 2.5)", "3"},
      {"format(\"100%%\")", "100%"},
      {"format(\"%1:s %0:s\", \"a\", \"b\")", "b a"},
      {"format(\"%s=%d\", \"n\", 5)", "n=5"},
      {"format(\"%D %S %X\", 1, \"t\", 10)", "1 t A"},
      {"format(\"no directives\")", "no directives"},
      // Slots take their kind from the format text: a text given to an
      // integer slot reads as 0, a number given to a text slot as "".
      {"format(\"%d\", \"x\")", "0"},
      {"format(\"[%s]\", 5)", "[]"},
      // A directive of the wrong kind, an unknown letter or a missing argument.
      {"format(\"%1:d %0:s\", 5, \"x\")",
       "error: Format '%1:d %0:s' invalid or incompatible with argument"},
      {"format(\"%z\", 1)", "error: Format '%z' invalid or incompatible with argument"},
      {"format(\"%d %d\", 1)", "error: Format '%d %d' invalid or incompatible with argument"},
      {"format(\"%5\", 1)", "error: Format '%5' invalid or incompatible with argument"},
      {"format(\"%d\", 3e9)", kInvalid},  // an integer slot truncates to 32 bits
  });
}

TEST(BuiltinConvert, FormatTakesAtMostFiftyArguments) {
  std::string args;
  for (int i = 1; i <= 50; ++i) args += ", " + std::to_string(i);
  EXPECT_EQ(testing::value_of("format(\"%d %49:d\"" + args + ")"), "1 50");
  EXPECT_EQ(testing::value_of("format(\"%50:d\"" + args + ")"),
            "error: Format '%50:d' invalid or incompatible with argument");
  EXPECT_EQ(testing::value_of("format(\"%d\"" + args + ", 51)"),
            "error: More than 50 format arguments");
}

}  // namespace
}  // namespace tailrun
