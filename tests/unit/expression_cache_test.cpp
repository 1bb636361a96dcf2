// Decoded expression forms against the plain reading of every token: the same
// output, exit code and error report for expressions that are whole runs of
// simple tokens, runs broken by other tokens, malformed runs (operators short
// of operands, too many values, operator codes without an operation) and
// array elements whose subscripts are runs themselves.
#include <gtest/gtest.h>

#include <string>

#include "program_runner.hpp"

namespace tailrun {
namespace {

using testing::run_program;

struct Case {
  const char* setup;       // statements before the print
  std::string expression;  // printed, then printed again after a loop
  const char* printed;     // what the decoded run prints (checked when not null)
};

constexpr const char* kText =
    "declare str[0]\nstr[0] = \"Pack my box with five dozen liquor jugs!\"\nlong[1] = 7";

// Texts that fill all but two places of the text stack.
const std::string kThirtyTexts = [] {
  std::string texts = "{";
  for (int i = 0; i < 30; ++i) texts += " \"t\"";
  return texts + " ";
}();

constexpr const char* kRoutines =
    "routine show\n"
    "    print param.byte[0], stay\n"
    "    print \" \", stay\n"
    "    print param.short[1], stay\n"
    "    print \" \", stay\n"
    "    print param.word[2], stay\n"
    "    print \" \", stay\n"
    "    print param.long[0] + param.double[3] * 2\n"
    "    endroutine\n"
    "routine texts\n"
    "    declare str[0]\n"
    "    local.str[0] = \"  Mixed Case  \"\n"
    "    result len(ltrim(local.str[0])) * 1000 + asc(rtrim(lcase(local.str[0]))) * 10 + "
    "instr(1, ucase(local.str[0]), \"CASE\")\n"
    "    endroutine\n"
    "routine change\n"
    "    str[0] = \"changed\"\n"
    "    result 2\n"
    "    endroutine\n"
    "    end\n";

TEST(ExpressionCache, DecodedRunsMatchThePlainReading) {
  const Case cases[] = {
      {"", "1 + 2 * 3", "7"},
      {"", "{ 7 sub }", "-7"},   // one operand: negated
      {"", "{ 7 add }", "7"},    // one operand: left alone
      {"", "{ 5 mul 3 }", "3"},  // an operator first: read the plain way
      {"", "{ 7 2 3 sub mul }", "-7"},
      {"", "{ 7 2 @(66) }", "7"},  // a code without an operation drops the top
      {"", "{ 1 2 @(69) 4 add }", "5"},
      {"", "2.5 and 3", "2"},  // halves round to even
      {"", "-2.5 and -1", "-2"},
      {"", "not 2.5", "-3"},
      {"", "-(5) + 1", "-4"},
      {"", "1e308 * 10", nullptr},  // overflow error
      {"", "0 / 0", nullptr},       // invalid operation
      {"", "1 / 0", nullptr},       // division by zero
      {"", "2147483647.5 div 1", nullptr},
      {"", "-2147483648.4 div 1", "-2147483647"},  // halves are added before truncating
      {"", "3 modinv 7", "5"},
      {"long[0] = 6\ndouble[1] = 1.5", "long[0] * double[1] - long[0] mod 4", "7"},
      {"long[0] = -2147483648.9", "long[0]", "-2147483648"},
      {"long[0] = 2147483647.99", "long[0]", "2147483647"},
      {"long[0] = 2147483648", "long[0]", nullptr},  // beyond a long
      {"byte[0] = 300\nword[1] = -1\nsingle[2] = 0.1", "byte[0] + word[1] + single[2]", nullptr},
      {"declare long[2](5)\nlong[2](3) = 9\nlong[2](1) = 3", "long[2](long[2](1)) * 2", "18"},
      {"declare double[3](2, 2)\ndouble[3](1, 2) = 0.5",
       "double[3](1, 2) + double[3](2 - 1, 1 + 1)", "1"},
      {"declare long[2](5)", "long[2](6)", nullptr},  // subscript beyond the bounds
      {"declare long[2](5)", "long[2](-1)", nullptr},
      {"", "long[7](0)", nullptr},                       // an array never declared
      {"declare long[2](5)", "long[2](1e10)", nullptr},  // a subscript beyond a long
      {"declare str[0]\nstr[0] = \"ab\"", "len(str[0]) + 1 * 2", "4"},
      {"declare str[0]\nstr[0] = \"ab\"", "str[0] + str(1 + 2)", nullptr},
      {"declare str[0]\nstr[0] = \"ab\"", "{ 1 2 str[0] add }", nullptr},  // text after numbers
      {"declare str[0]\nstr[0] = \"ab\"", "{ str[0] 1 2 add }", nullptr},  // numbers after text
      // Text arguments that are a variable alone, read without an evaluation.
      {"declare str[0]\nstr[0] = \"abc\"", "mid(str[0], 2, 1) + left(str[0], 1)", "ba"},
      {"declare str[0]\nstr[0] = \"abc\"", "len(str[0]) * 10 + asc(str[0])", "127"},
      {"", "len(str[3])", nullptr},   // a string never declared
      {"", "len(str[-1])", nullptr},  // an index below the list
      // Numeric built-ins on texts, compiled with their arguments.
      {kText, "asc(mid(str[0], long[1] + 1, 3)) + len(left(str[0], long[1]))", "39"},
      {kText, "instr(1, str[0], mid(str[0], long[1] + 1, 2)) + asc(mid(ucase(str[0]), 4, 1))",
       "83"},
      {kText,
       "len(mid(str[0], 0, 2)) * 100 + len(mid(str[0], -5, 3)) * 10 + len(mid(str[0], 4, 0))",
       "230"},
      {kText, "len(mid(str[0], 40, 2)) + len(mid(str[0], 41, 1)) + len(mid(str[0], 2, -1))", "1"},
      {kText, "len(mid(str[0], 2, 2147483647)) + len(left(str[0], -3)) + len(left(str[0], 99))",
       "79"},
      {kText, "len(right(str[0], 3)) * 100 + len(right(str[0], 0)) + len(right(str[0], 77))",
       "340"},
      {kText, "asc(right(str[0], 1)) + asc(right(str[0], -1)) + asc(\"\") + len(\"\")", "33"},
      {kText, "len(left(str[0], 2147483648))", nullptr},      // a length beyond a long
      {kText, "len(mid(str[0], 1e10, 1 / 0))", nullptr},      // the start is rounded first
      {kText, "len(mid(str[9], 1 / 0, 1))", nullptr},         // the text is read first
      {kText, "asc(mid(str[0], 1, 1 / long[30]))", nullptr},  // an error in an argument
      {kText, "len(str[0] + \"\" + str[0]) + len(left(str[-1], 2))", nullptr},
      {kText, "instr(0, str[0], \"a\") + instr(-7, str[0], \"ck\") * 10", "32"},
      {kText, "instr(5, str[0], \"P\") + instr(2, str[0], \"a\") + instr(50, str[0], \"a\")", "2"},
      {kText, "instr(1, str[0], \"\") + instr(1, \"\", \"\") + instr(1, \"\", \"a\")", "0"},
      {kText, "instr(str[0], \"box\", 0) * 10 + instr(\"\", str[0], 5) + instr(str[0], \"\", 1)",
       "90"},
      {kText, "instr(1e10, str[7], \"x\")", nullptr},  // the text fails before the start is rounded
      {kText, "instr(1e10, str[0], \"x\")", nullptr},  // the start is rounded once all are read
      {kText, "instr(str[0], \"x\", 1 / 0)", nullptr},  // the unused number is still read
      {kText, "instr(str[0], 5, 0) + instr(5, str[0], 5) + instr(2, 5, \"a\")", "0"},
      {kText, "asc(chr(-1)) + asc(chr(321)) * 1000 + len(chr(0))", "65256"},
      {kText, "asc(chr(2147483648))", nullptr},
      {kText, "asc(ucase(chr(200) + \"a\")) + asc(lcase(chr(193))) + asc(mid(lcase(str[0]), 1, 1))",
       "505"},
      {kText, "instr(1, ucase(str[0] + str[0]), \"LIQUOR JUGS!PACK\")", "29"},
      // The letters' neighbours keep their case, in blocks and in the bytes after them.
      {kText, "instr(1, ucase(str[0] + str[0]), chr(96) + \"DOZEN LIQUOR JUGS!PACK MY BOX\")", "0"},
      {kText,
       "instr(1, ucase(chr(96) + chr(123) + chr(64) + chr(91) + str[0]), chr(96) + chr(123) + "
       "chr(64) + chr(91) + \"PACK MY BOX WITH FIVE DOZEN LIQUOR JUGS!\")",
       "1"},
      {kText,
       "instr(1, lcase(chr(96) + chr(123) + chr(64) + chr(91) + ucase(str[0])), chr(96) + "
       "chr(123) + chr(64) + chr(91) + \"pack my box with five dozen liquor jugs!\")",
       "1"},
      {kText,
       "asc(ucase(\"z\")) * 1000000 + asc(lcase(\"Z\")) * 1000 + asc(ucase(\"{\")) + "
       "asc(lcase(\"@\"))",
       "90122187"},
      {kText, "len(ltrim(\"  a b  \")) * 10 + len(rtrim(\"  a b  \")) + len(ltrim(\"   \"))", "55"},
      {kText, "asc(ltrim(\"  a\")) + asc(rtrim(\"\")) + len(rtrim(ltrim(\" \" + str[0] + \" \")))",
       "137"},
      {kText, "asc(mid(str[0], long[1], 1)) + asc(mid(str[0], 1 + not long[1], 1))", "201"},
      {kText, "asc(65) + len(2) + asc(str(5))", "53"},                 // numbers where texts go
      {kText, "len({ str[0] \"a\" \"b\" \"c\" add add add })", "43"},  // texts waiting to be joined
      {kText,
       "len({ \"a\" \"b\" \"c\" \"d\" \"e\" \"f\" \"g\" \"h\" \"i\" add add add add add add add "
       "add })",
       "9"},
      {kText, "len({ str[0] \"a\" })", "40"},     // two texts left: the bottom one is read
      {kText, "len({ str[0] add })", "40"},       // a join short of a text
      {kText, "len({ str[0] 1 })", "0"},          // a number last
      {kText, "len({ 1 str[0] })", "40"},         // a number before the text
      {kText, "len({ str[0] str[0] eq })", "0"},  // a comparison
      {kText, "call:long texts()", "12329"},      // local texts
      // Compiled text expressions as arguments of built-ins read the plain way.
      {kText, "ucase(mid(str[0], long[1], 5)) + lcase(left(str[0], 4))", "Y BOXpack"},
      {kText, "ucase(str[9])", nullptr},
      {kText, "insert(ucase(left(str[0], 4)), str[0], 1 + long[1])",
       "Pack myPACK box with five dozen liquor jugs!"},
      {kText, "mid(ucase(str[0]) + str[0], call:long change(), 3)", "ACK"},
      {kText, "insert(ucase(left(str[0], 3)), str[0], call:long change())",
       "PPACack my box with five dozen liquor jugs!"},
      // Compiled arguments that lie in the variable a call changes.
      {kText, "insert(left(str[0], 3), mid(str[0], 2, 99), call:long change())",
       "aPacck my box with five dozen liquor jugs!"},
      {kText, "replace(str[0] + \"\", \"o\", ucase(mid(str[0], 1, 2)))",
       "Pack my bPAx with five dPAzen liquPAr jugs!"},
      // Texts compared among numbers.
      {kText,
       "(mid(str[0], 2, 1) = \"a\") * 100 + (mid(str[0], 2, 1) <> \"a\") * 10 + "
       "(str[0] > ucase(str[0]))",
       "-101"},
      {kText,
       "(str[0] < ucase(str[0])) + (\"ab\" < \"abc\") * 10 + (\"abc\" >= \"abd\") * 100 + "
       "(\"b\" <= \"b\") * 1000",
       "-1010"},
      {kText, "(chr(200) > \"a\") + (chr(0) < \"\") * 10 + (\"\" = \"\") * 100", "-101"},
      {kText, "1 + (mid(str[0], 1, 1) = \"P\") * 10 + len(str[0]) + (str[0] <> \"\")", "30"},
      {kText, "ucase(str[0]) + \"X\" = ucase(str[0] + \"x\")", "-1"},
      {kText, "{ \"a\" \"b\" \"b\" eq }", "-1"},  // a text left beside the comparison
      {kText, "{ \"a\" eq }", "0"},               // one text: nothing is pushed
      {kText, "{ 1 \"a\" \"a\" eq and }", "1"},
      {kText, "{ 5 \"a\" \"b\" lt }", "5"},  // the bottom number is the result
      {kText, "{ \"a\" \"a\" eq \"b\" add }", "b"},
      {kText, "{ \"a\" \"b\" add \"ab\" eq }", "-1"},
      {kText, kThirtyTexts + "\"a\" \"b\" lt }", "-1"},           // the text stack full
      {kText, kThirtyTexts + "\"x\" \"a\" \"b\" lt }", nullptr},  // one text more
      {kText, kThirtyTexts + "\"x\" \"a\" \"b\" add \"c\" add lt }", nullptr},
      {kText, "mid(str[9], 1, 1) = \"a\"", nullptr},
      {kText, "mid(str[0], 1e10, 1) = \"\"", nullptr},
      {kText, "\"\" = mid(str[0], 1, 1 / 0)", nullptr},
      // A call that changes a text argument: read the plain way.
      {kText, "asc(mid(str[0], call:long change(), 1)) + len(str[0])", "104"},
      {kText, "instr(1, str[0], mid(str[0], call:long change(), 3))", "2"},
      {kText,
       "len(str[0] + chr(65) + str[0] + \"x\" + ucase(str[0]) + str[0] + str[0] + str[0] + "
       "str[0] + str[0] + str[0] + str[0])",
       "402"},
      {"",
       "{ 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 "
       "33 add }",
       nullptr},  // more values than the stacks hold
      {"",
       "{ 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31 32 }",
       "1"},  // the bottom value is the result
      {"call show(300.7, -40000, 70000, 0.25)", "1", "45 25536 4464 301.500000000"},
      // Functions of one number, compiled with their argument.
      {"long[1] = -7", "abs(long[1]) * 100 + int(-2.7) * 10 + fix(2.7)", "682"},
      {"", "sgn(-0.5) * 100 + sgn(0) * 10 + sgn(3) + frac(-2.25)", "-99.250000000"},
      {"", "rounded(2.5) * 1000 + rounded(-2.5) * 100 + ceil(1.2) * 10 + floor(-1.2)", "2818"},
      {"", "sqr(2.25) + exp(0) + log(1) + atn(0) + cos(0) + sin(0) + tan(0)", "3.500000000"},
      {"", "asin(1) * 2 - acos(-1)", "0"},
      {"double[2] = 0.5", "int(sqr(abs(double[2] - 16.5)) * 10) + len(str(abs(-1)))", "41"},
      {"", "sqr(-1)", nullptr},             // invalid operation
      {"", "log(0)", nullptr},              // division by zero
      {"", "log(-1)", nullptr},             // invalid operation
      {"", "exp(1000)", nullptr},           // overflow
      {"", "cos(0 / 0)", nullptr},          // not a number
      {"", "sin(1e19) + tan(-1e19)", "0"},  // beyond the processor's range
      {"", "asin(1.5)", nullptr},
      {"", "ceil(3e9)", nullptr},  // beyond a long
      {"", "floor(-3e9)", nullptr},
      {"", "rounded(3e9)", nullptr},
      {"", "abs(1 / 0)", nullptr},  // an error in the argument
      {"", "abs(\"x\")", nullptr},  // a text argument: read the plain way
      {"declare str[0]\nlong[1] = 4", "abs(call:long change() - long[1])",
       "2"},  // a call in the argument
      // rnd: the draws happen in the order the tokens give them.
      {"randomize 7", "rnd(1000) * 1000 + rnd(1000) + rnd()", nullptr},
      {"randomize 7", "rnd(0) + rnd(-1) * 0 + rnd(2.5)", nullptr},
      {"randomize 7\nlong[1] = 10", "rnd(long[1] * 10) - rnd(abs(long[1]))", nullptr},
      {"randomize 7", "rnd(1 / 0)", nullptr},
  };
  for (const Case& c : cases) {
    std::string source = ".code\n";
    source += std::string(c.setup) + "\n";
    source += "print " + std::string(c.expression) + "\n";
    // Again after the first evaluation decoded it.
    source += "for long[9], 1, 2, 1, done\nagain:\nprint " + std::string(c.expression) +
              "\nnext again\ndone:\nend\n" + kRoutines;
    const auto decoded = run_program(source, {}, true);
    const auto plain = run_program(source, {}, false);
    EXPECT_EQ(decoded.out, plain.out) << c.expression;
    EXPECT_EQ(decoded.err, plain.err) << c.expression;
    EXPECT_EQ(decoded.exit_code, plain.exit_code) << c.expression;
    if (c.printed != nullptr) {
      EXPECT_EQ(decoded.out.substr(0, decoded.out.find('\r')), c.printed) << c.expression;
    } else {
      EXPECT_FALSE(decoded.out.empty() && decoded.err.empty()) << c.expression;
    }
  }
}

// A runaway recursion stops at the same depth either way, whatever its
// statements nest through. In the last two the deepest point of each level is
// in the first statement, and it is not when those arguments miss a level.
TEST(ExpressionCache, NestingLimitIsReachedAtTheSameDepth) {
  struct Recursion {
    const char* name;
    const char* setup;     // before the first call
    const char* first;     // the routine's first statement
    const char* argument;  // of the call to the next level
  };
  const Recursion cases[] = {
      {"decoded subscripts", "declare long[2](5)\n", "long[1] = param.long[0]",
       "long[2](long[2](long[2](0))) + param.long[0] + 1"},
      {"text arguments that are a variable alone", "declare str[0]\n", "long[1] = param.long[0]",
       "len(str[0]) + param.long[0] + 1"},
      {"text arguments nested in compiled calls",
       "declare str[0]\ndeclare long[2](5)\nstr[0] = \"abc\"\n",
       "long[1] = instr(1, ucase(str[0]), mid(left(lcase(ucase(lcase(ucase(str[0])))), 2), 2, 1))",
       "long[2](long[2](long[1])) + param.long[0]"},
      {"arguments of functions of one number and of rnd", "declare long[2](5)\n",
       "long[1] = int(abs(sgn(abs(rnd(long[2](abs(long[2](0)))) + 1))))",
       "abs(long[2](long[1])) + param.long[0]"},
  };
  for (const Recursion& c : cases) {
    SCOPED_TRACE(c.name);
    testing::expect_same_stack_overflow(
        std::string(".code\n") + c.setup + "print call:long deeper(1)\nend\nroutine deeper\n    " +
        c.first + "\n    result call:long deeper(" + c.argument + ")\n    endroutine\n    end\n");
  }
}

}  // namespace
}  // namespace tailrun
