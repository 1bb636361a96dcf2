// The numeric functions: number reading, mathematics with its errors, rounding
// forms, colours, ports and the random generator.
#include "builtin_test_support.hpp"

namespace tailrun {
namespace {

using testing::expect_values;
using testing::value_of;

const char* const kInvalid = "error: Invalid floating point operation";
const char* const kDivByZero = "error: Floating point division by zero";

TEST(BuiltinMath, NumberReadingCollectsThenConverts) {
  expect_values({
      {"val(\"12abc\")", "12"},
      {"str(val(\"  -1.5e2\"))", "-150"},
      {"val(\"1,5\")", "1"},
      {"val(\"\")", "0"},
      {"str(val(\" 1 2.5x\"))", "12.5"},
      {"val(\"1e5\")", "100000"},
      {"str(val(\"3.4.5\"))", "3.4"},
      {"val(\"abc\")", "0"},
      {"val(\"+7\")", "7"},
      {"str(val(\"1e-2e3\"))", "0.01"},  // a second exponent letter stops
      {"val(\"-x\")", "error: '-' is not a valid floating point value"},
      {"val(\"--3\")", "error: '-' is not a valid floating point value"},
      {"val(\"12e\")", "error: '12e' is not a valid floating point value"},
      {"val(\".\")", "error: '.' is not a valid floating point value"},
      {"val(5)", "0"},  // a number where a text is wanted reads as ""
  });
}

TEST(BuiltinMath, MathematicalFunctionsAndTheirErrors) {
  expect_values({
      {"str(abs(-2.5))", "2.5"},
      {"cos(0)", "1"},
      {"sin(0)", "0"},
      {"str(sin(1))", "0.841470985"},
      {"str(cos(1))", "0.540302306"},
      {"cos(9223372036854775808.0)", "0"},  // 2^63: beyond the reduction
      {"sin(-1e19)", "0"},
      {"str(tan(0.5))", "0.54630249"},
      {"str(atn(1) * 4)", "3.14159265"},
      {"sqr(16)", "4"},
      {"sqr(-1)", kInvalid},
      {"str(exp(1))", "2.71828183"},
      {"exp(-1000)", "0"},
      {"exp(1000)", "error: Floating point overflow"},
      {"log(1)", "0"},
      {"str(log(10))", "2.30258509"},
      {"log(0)", kDivByZero},
      {"log(-1)", kInvalid},
      {"str(asin(1) * 2)", "3.14159265"},
      {"str(acos(0) * 2)", "3.14159265"},
      {"acos(1)", "0"},
      {"asin(1.5)", kInvalid},
      {"acos(-1.0001)", kInvalid},
  });
}

TEST(BuiltinMath, IntegerPartsSignsAndRounding) {
  expect_values({
      {"int(-2.7)", "-2"},
      {"fix(2.7)", "2"},
      {"str(int(10000000000.7))", "1E10"},  // no 32-bit limit
      {"str(frac(-2.5))", "-0.5"},
      {"str(frac(3.75))", "0.75"},
      {"frac(4)", "0"},
      {"sgn(-3)", "-1"},
      {"sgn(0.1)", "1"},
      {"sgn(-0.0)", "0"},
      {"rounded(2.5)", "3"},
      {"rounded(-2.5)", "-2"},
      {"rounded(-2.6)", "-2"},
      {"rounded(0.5)", "1"},
      {"rounded(1.5)", "2"},
      {"rounded(-0.5)", "0"},
      {"rounded(3000000000.0)", kInvalid},
      {"ceil(1.2)", "2"},
      {"ceil(-1.2)", "-1"},
      {"floor(-1.2)", "-2"},
      {"floor(7)", "7"},
      {"floor(3000000000.0)", kInvalid},
      {"ceil(-2147483648.5)", "-2147483648"},
  });
}

TEST(BuiltinMath, ColoursNumbersAndPorts) {
  expect_values({
      {"rgb(255, 128, 0)", "33023"},
      {"rgb(0, 0, 1)", "65536"},
      {"rgb(1.5, 0, 0)", "2"},         // rounded half to even
      {"rgb(0, 0, 256)", "16777216"},  // components are not masked
      {"str(num(5.5))", "5.5"},
      {"num(\"12\")", "0"},
      {"inp(96)", "0"},
      {"inpw(96)", "0"},
  });
}

// The generator starts at 0 and after each seed repeats exactly.
TEST(BuiltinMath, RandomSequencesAfterSeeding) {
  const auto sequence = [](const std::string& seed, const std::string& draw) {
    std::string code = "randomize " + seed + "\n";
    for (int i = 0; i < 6; ++i) code += "print " + draw + ", stay\nprint \" \", stay\n";
    return testing::outcome_of(testing::run_program(".code\n" + code + "print \"\"\nend\n"));
  };
  EXPECT_EQ(sequence("1", "rnd(100)"), "3 86 20 27 67 31 ");
  EXPECT_EQ(sequence("42", "rnd(100)"), "31 87 20 15 1 84 ");
  EXPECT_EQ(sequence("42", "rnd(6)"), "1 5 1 0 0 5 ");
  EXPECT_EQ(sequence("1", "str(rnd())"),
            "0.0313799395 0.861048467 0.202580965 0.272921267 0.671654419 0.318691271 ");
  EXPECT_EQ(sequence("42.9", "rnd(100)"), "31 87 20 15 1 84 ");  // the seed is truncated
  // Without a seed the state is 0: the first draw is 1 / 2^32.
  EXPECT_EQ(value_of("str(rnd())"), "2.32830644E-10");
  EXPECT_EQ(value_of("rnd(0)"), "0");
}

TEST(BuiltinMath, SeedingFromTheClockGivesDrawsInRange) {
  // The clock seed is the time of day in milliseconds: its value is not known,
  // but the draws that follow stay in range.
  const std::string code =
      ".code\nrandomize\nlong[0] = rnd(10)\nprint long[0] >= 0 and long[0] < 10\n"
      "double[0] = rnd()\nprint double[0] >= 0 and double[0] < 1\nend\n";
  EXPECT_EQ(testing::run_program(code).out, "-1\r\n-1\r\n");
}

}  // namespace
}  // namespace tailrun
