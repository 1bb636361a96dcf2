// Functions that read the program's own state: the command line, variable
// arguments and parameter slots, the value registers, array bounds, data
// items, the choice, resources, fixed-string lengths, Variant kinds and the
// pending function result.
#include "builtin_test_support.hpp"

namespace tailrun {
namespace {

using testing::expect_values;
using testing::outcome_of;
using testing::run_program;
using testing::value_of;

TEST(BuiltinProgram, CommandLine) {
  const std::vector<std::string> args = {"one", "two"};
  EXPECT_EQ(value_of("argcount()", "", "", args), "2");
  EXPECT_EQ(value_of("arg(1) + arg(2)", "", "", args), "onetwo");
  EXPECT_EQ(value_of("arg(0)", "", "", args), "program.exe");
  EXPECT_EQ(value_of("arg(2.9)", "", "", args), "two");  // truncated
  EXPECT_EQ(value_of("arg(3) + arg(-1) + \"|\"", "", "", args), "|");
  EXPECT_EQ(value_of("argcount()"), "0");
}

TEST(BuiltinProgram, VariableArgumentsAndParameterSlots) {
  const std::string source = R"(.code
    callv 0, show, [1.5, "a", 2, "b", "c"]
    call fill(7, "seven")
    print numparam(0), stay
    print strparam(1)
    print numparam(20), stay
    print "|"
    print strparam(100)
    end
routine show
    print numargcount(), stay
    print strargcount(), stay
    print str(numarg(1)), stay
    print numarg(2), stay
    print strarg(3), stay
    print strarg(259), stay
    print numarg(0), stay
    print strarg(4) + "|"
    endroutine
routine fill
    endroutine
    end
)";
  // Entries are counted from 1 and taken as a byte; the slots of the next
  // frame keep what the last call from this level put there.
  const auto run = run_program(source);
  EXPECT_EQ(run.out, "231.52cc0|\r\n7seven\r\n0|\r\n");
  EXPECT_EQ(outcome_of(run), "error: List index out of bounds (100)");
}

TEST(BuiltinProgram, ValueRegistersFollowTheLastKindSet) {
  expect_values(
      {
          {"auxa()", "5"}, {"auxb()", "0"},  // B was never set: its number is 0
      },
      "setauxa 5");
  expect_values(
      {
          {"auxa() + \"|\" + auxb()", "x|"},  // the kind flag is shared
          {"auxb() + \"|\"", "|"},
      },
      "setauxa 5\nsetauxb \"x\"\nsetauxa \"x\"\nsetauxb \"\"");
}

TEST(BuiltinProgram, ArrayBounds) {
  const std::string setup =
      "declare long[1](5 to 10)\n"
      "declare str[2](2, 3 to 4, -1 to 1)\n"
      "declare double[3](1, 1, 1, 1, 6)";
  expect_values(
      {
          {"lbound(long[1], 1)", "5"},
          {"ubound(long[1], 1)", "10"},
          {"ubound(long[1], 6)", "10"},  // dimension 6 wraps around to 1
          {"ubound(long[1], 0)", "10"},
          {"lbound(long[1], -1)", "5"},
          {"ubound(str[2], 1)", "2"},
          {"lbound(str[2], 2)", "3"},
          {"ubound(str[2], 2)", "4"},
          {"lbound(str[2], 3)", "-1"},
          {"ubound(str[2], 3)", "1"},
          {"ubound(double[3], 5)", "6"},
          {"ubound(double[3], 4)", "1"},
          {"ubound(long[7], 1)", "-1"},  // never declared: no elements
          {"ubound(long[101], 1)", "error: Array number out of range (101)"},
          // Any first byte but 12 is a tag; the VarType and the number follow it.
          {"0 + @(6, 54, 1, 3, 1, 0, 2, 3, 1, 0, 0, 0, 11)", "5"},
          {"0 + @(6, 55, 3, 0, 2, 0, 2, 3, 2, 0, 0, 0, 11)", "4"},
      },
      setup);
}

TEST(BuiltinProgram, ArrayBoundsOfAnArrayParameter) {
  const std::string source = R"(.code
    declare word[4](2 to 9)
    call bounds(ref array.word[4])
    end
routine bounds
    print lbound(param.array.word[0], 1), stay
    print " ", stay
    print ubound(param.array.word[0], 1)
    endroutine
    end
)";
  EXPECT_EQ(run_program(source).out, "2 9\r\n");
}

TEST(BuiltinProgram, ReadDataFillsBothOutputs) {
  const std::string source = R"(.data
    string "3.5"
    string "abc"
    value 2 / 4
    value "12"
    value "x" + "y"
.code
    declare str[0]
    declare str[1]
    double[0] = readdata()
    double[1] = readdata()
    str[0] = readdata()
    double[2] = readdata()
    double[3] = readdata()
    restore 0
    str[1] = readdata()
    print str(double[0]) + " " + str(double[1]) + " " + str[0], stay
    print " " + str(double[2]) + " " + str(double[3]) + " " + str[1]
    end
)";
  // A text that is no number reads as 0 into a number, a numeric item as its
  // general text into a text, a text item that is a number as that number.
  EXPECT_EQ(run_program(source).out, "3.5 0 0.5 12 0 3.5\r\n");
}

TEST(BuiltinProgram, ReadDataResultKinds) {
  // A literal that is a number, and a numeric item, give a number; a literal
  // that is not, and a text item, a text.
  const std::string data = "string \"3.5\"\nstring \"abc\"\nvalue 7\nvalue \"8\"";
  expect_values({{"readdata() + 1", "4.500000000"}}, "", data);
  expect_values({{"\"<\" + readdata() + \">\"", "<abc>"}}, "restore 6", data);
  expect_values({{"readdata() * 2", "14"}}, "restore 12", data);
  expect_values({{"readdata() + \"!\"", "8!"}}, "restore 20", data);
}

TEST(BuiltinProgram, ChoiceEvaluatesBothBranches) {
  const std::string source = R"(.code
    print choice(0, call:long effect(1), 5)
    print choice(1, "yes", call:long effect(2))
    print choice("x", 1, "text when false")
    end
routine effect
    print "effect ", stay
    print param.long[0]
    result param.long[0] * 100
    endroutine
    end
)";
  EXPECT_EQ(run_program(source).out, "effect 1\r\n5\r\neffect 2\r\nyes\r\ntext when false\r\n");
}

TEST(BuiltinProgram, ResourcesFixedStringsAndPendingResults) {
  const std::string source = R"(.resource 1, 2, 3
.resource "abcd"
.code
    print rescount(), stay
    print " ", stay
    print respos(0), stay
    print " ", stay
    print respos(1), stay
    print " ", stay
    print respos(2), stay
    print " ", stay
    print respos(-1), stay
    print " ", stay
    print respos(0.4)
    declare fstr[3], 12
    print fstrlen(3)
    print call:str partial()
    end
routine partial
    result "half"
    print pendingresult(0)
    result 42
    print pendingresult(1)
    result "done"
    endroutine
    end
)";
  // Resource blocks start at 0 (tag, 32-bit length, 3 bytes) and 8.
  EXPECT_EQ(run_program(source).out, "2 1 9 0 0 1\r\n12\r\nhalf\r\n42\r\ndone\r\n");
  EXPECT_EQ(value_of("fstrlen(5)"), "error: List index out of bounds (5)");
}

TEST(BuiltinProgram, VariantKinds) {
  const std::string setup = R"(declare variant[1]
declare variant[2]
declare variant[3]
variant[1] = 5
variant[2] = 2.5
variant[3] = "t"
declare variant[4](3)
variant[4](2) = "u")";
  expect_values(
      {
          {"varkind(variant[1])", "0"},
          {"varkind(variant[2])", "1"},
          {"varkind(variant[3])", "2"},
          {"varkind(variant[4](2))", "2"},
          {"varkind(variant[4](1))", "0"},
      },
      setup);
  const std::string source = ".code\n" + setup + R"(
    call kinds(ref variant[2], ref array.variant[4])
    end
routine kinds
    print varkind(param.variant[0]), stay
    print varkind(param.array.variant[1](2))
    endroutine
    end
)";
  EXPECT_EQ(run_program(source).out, "12\r\n");
}

}  // namespace
}  // namespace tailrun
