// Expressions: operators, their modes and underflow rules, constants,
// variables, and the errors of the arithmetic.
#include <gtest/gtest.h>

#include "program_runner.hpp"

namespace tailrun {
namespace {

using testing::run_program;

struct Case {
  const char* expression;
  const char* printed;  // what "print <expression>" writes before its line end
};

std::string printed(const std::string& setup, const std::string& expression) {
  auto run = run_program(".code\n" + setup + "\nprint " + expression + "\n");
  EXPECT_EQ(run.exit_code, 0) << expression << ": " << run.err;
  std::string out = run.out;
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
  return out;
}

TEST(Evaluator, OperatorsFollowTheirNumericRules) {
  const Case cases[] = {
      {"7 - 2", "5"},
      {"{ 7 sub }", "-7"},  // a lone operand of subtraction is negated
      {"9.6 div 2", "5"},   // 10.1 and 2.5 truncate to 10 and 2
      {"-2.6 div 1", "-2"},
      {"7 mod 2", "1"},
      {"2.5 mod 3", "2"},   // 2.5 rounds to 2
      {"3.5 mod 10", "4"},  // 3.5 rounds to 4
      {"-7 mod 2", "-1"},   // the sign of the left operand
      {"2 ^ -1", "0.500000000"},
      {"-8 ^ 3", "-512"},
      {"0 ^ 0", "1"},
      {"2 ^ 10", "1024"},
      {"4 ^ 0.5", "2"},
      {"3 modinv 7", "5"},
      {"2 modinv 4", "-1"},
      {"5 modinv 0", "-1"},
      {"1 shl 33", "2"},  // counts are taken modulo 32
      {"-1 shr 28", "15"},
      {"12 and 10", "8"},
      {"12 or 3", "15"},
      {"12 xor 10", "6"},
      {"not 0", "-1"},
      {"2.5 and 3", "2"},  // halves round to even
      {"3 > 2", "-1"},
      {"3 <= 2", "0"},
      {"-(5)", "-5"},
      {"7 / 2", "3.500000000"},
      {"{ 7 add }", "7"},  // addition with one number does nothing
      {"{ 7 2 3 sub mul }", "-7"},
      {"{ 5 mul 3 }", "3"},  // underflow leaves the count at zero: the next push lands in slot 0
  };
  for (const Case& c : cases) EXPECT_EQ(printed("", c.expression), c.printed) << c.expression;
}

TEST(Evaluator, StringsConcatenateRemoveAndCompare) {
  const Case cases[] = {
      {"\"ab\" + \"cd\"", "abcd"},
      {"\"abcabc\" - \"b\"", "acac"},
      {"\"aaa\" - \"\"", "aaa"},
      {"\"aaaa\" - \"aa\"", ""},
      {"\"abc\" < \"abd\"", "-1"},
      {"\"ab\" < \"abc\"", "-1"},
      {"\"b\" > \"abc\"", "-1"},
      {"\"\\xE9\" > \"z\"", "-1"},  // bytes compare unsigned
      {"\"abc\" = \"abc\"", "-1"},
      {"\"abc\" at 2", "b"},
      {"\"abc\" at 9", ""},
      {"\"\"", ""},
      {"(\"a\" = \"a\") and (2 > 1)", "-1"},  // string comparisons inside a numeric expression
      {"{ \"x\" eq }", "0"},  // one string: numeric mode, nothing pushed, the bottom slot is 0
  };
  for (const Case& c : cases) EXPECT_EQ(printed("", c.expression), c.printed) << c.expression;
}

TEST(Evaluator, VariablesReadAsTheirTypes) {
  const std::string setup = R"(
    declare variant[0]
    declare variant[1]
    declare variant[2]
    declare fstr[0], 5
    variant[0] = 5
    variant[1] = "12"
    variant[2] = 2.5
    fstr[0] = "ab"
    dword[0] = -1
    word[0] = -1
    byte[0] = 300
    single[0] = 0.1
)";
  const Case cases[] = {
      {"\"x=\" + variant[0]", "x=5"},  // a numeric Variant joins a string expression
      {"1 + variant[1]", "13"},        // a string Variant joins a numeric expression
      {"variant[1]", "12"},
      {"variant[2] * 2", "5"},
      {"\"v\" + variant[2]", "v2.5"},
      {"fstr[0] + \"|\"", "ab   |"},
      {"dword[0]", "-1"},
      {"word[0]", "65535"},
      {"byte[0]", "44"},
      {"single[0] = 0.1", "0"},  // singles keep single precision
      {"long[99]", "0"},         // never declared: 0
  };
  for (const Case& c : cases) EXPECT_EQ(printed(setup, c.expression), c.printed) << c.expression;
}

TEST(Evaluator, ArithmeticErrorsStopTheProgram) {
  const struct {
    const char* expression;
    const char* message;
  } cases[] = {
      {"1 / 0", "Floating point division by zero"},
      {"0 / 0", "Invalid floating point operation"},
      {"5 mod 0", "Division by zero"},
      {"5 div 0.4", "Division by zero"},
      {"0 ^ 0.5", "Floating point division by zero"},
      {"1e300 * 1e300", "Floating point overflow"},
      {"3e9 and 1", "Invalid floating point operation"},
      {"10 ^ 400", "Floating point overflow"},
  };
  for (const auto& c : cases) {
    auto run = run_program(std::string(".code\nprint \"before\"\nprint ") + c.expression + "\nprint \"after\"\n");
    EXPECT_EQ(run.out, "before\r\n") << c.expression;
    EXPECT_EQ(run.exit_code, 1) << c.expression;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << c.expression << ": " << run.err;
  }
  auto negative_base = run_program(".code\nprint -8 ^ 0.5\n");
  EXPECT_EQ(negative_base.exit_code, 1);
  EXPECT_EQ(negative_base.out, "");
}

TEST(Evaluator, ConstantsOfEveryType) {
  const Case cases[] = {
      {"255:byte", "255"},    {"-2:short", "-2"},     {"65535:word", "65535"},
      {"-1:dword", "-1"},     {"1.5:single", "1.500000000"}, {"2.25", "2.250000000"},
      {"\"a\\0b\" at 3", "b"},  // NUL bytes in constants are kept
      {"{ @(2, 9) 4 }", "4"},  // a constant of an unknown type pushes nothing
      {"{ @(99) 4 }", "4"},    // unknown tags are skipped
  };
  for (const Case& c : cases) EXPECT_EQ(printed("", c.expression), c.printed) << c.expression;
}

TEST(Evaluator, PrintFormsOfNumbers) {
  const Case cases[] = {
      {"3", "3"},
      {"2.5", "2.500000000"},
      {"-0.25", "-0.250000000"},
      {"1e12", " 1000000000000.0"},
      {"-2147483648", "-2147483648"},
      {"123456.123456789", "123456.123456789"},
  };
  for (const Case& c : cases) EXPECT_EQ(printed("", c.expression), c.printed) << c.expression;
}

}  // namespace
}  // namespace tailrun
