// Every fixed capacity works up to its last entry and ends with a clear error
// one entry beyond it; reads beyond a store's end give 0 or "".
#include <gtest/gtest.h>

#include <string>

#include "asm/assembler.hpp"
#include "program_runner.hpp"

namespace tailrun {
namespace {

using testing::run_image_bytes;
using testing::run_program;

// Joins n copies with the separator between them, for example repeat("add", 2, " ") gives "add
// add"; an n of 0 or less gives an empty text.
std::string repeat(const std::string& item, int n, const std::string& separator) {
  std::string out;
  for (int i = 0; i < n; ++i) out += (i ? separator : "") + item;
  return out;
}

// Local subroutines nested `depth` deep, then all returned from.
std::string gosubs(int depth) {
  // Each pass adds 1 to long[0] and calls sub again while long[0] is below depth, so there are
  // depth nested gosubs counting the one from the main code. Each retsub adds 1 to long[1], so the
  // program prints depth; with depth 2 the second pass finds 2 < 2 false and jumps to deepest.
  return ".code\nlong[0] = 0\ngosub sub\nprint long[1]\nend\nsub:\nlong[0] = long[0] + 1\n"
         "jumpz long[0] < " + std::to_string(depth) + ", deepest\ngosub sub\ndeepest:\n"
         "long[1] = long[1] + 1\nretsub\n";
}

// A call with n arguments of a routine that prints its last one.
std::string call_with(int n) {
  // Arguments run 1 to n and slots count from 0, so param.long[n - 1] holds n, which is printed.
  std::string args;
  for (int i = 1; i <= n; ++i) args += (i > 1 ? ", " : "") + std::to_string(i);
  return ".code\ncall r(" + args + ")\nend\nroutine r\nprint param.long[" + std::to_string(n - 1) +
         "]\nendroutine\nend\n";
}

// A variable-argument call with n items.
std::string varargs(int n) {
  std::string items;
  for (int i = 1; i <= n; ++i) items += (i > 1 ? ", " : "") + std::to_string(i);
  // The routine returns at once; "back" appears only when the call itself was accepted.
  return ".code\ncallv 0, r, [" + items + "]\nprint \"back\"\nend\nroutine r\nendroutine\nend\n";
}

// An expression that leaves n numbers, or n strings, pending before adding them up.
std::string pending_numbers(int n) {
  // All n values come before the first add, so n are pending at once: with n = 3, "{ 1 1 1 add add
  // }" prints 3 and the string form prints "aaa".
  return ".code\nprint { " + repeat("1", n, " ") + " " + repeat("add", n - 1, " ") + " }\n";
}
std::string pending_strings(int n) {
  return ".code\nprint { " + repeat("\"a\"", n, " ") + " " + repeat("add", n - 1, " ") + " }\n";
}

// A string constant of n bytes, written as raw tokens: print, constant type 0,
// length, bytes, end tag, newline byte.
std::vector<uint8_t> text_constant(int n) {
  // The image starts with the assembled code section, and the raw bytes are appended after it.
  std::vector<uint8_t> image = tailasm::assemble(".code\n");
  // The length is stored low byte first: 2049 gives 1 then 8.
  const uint8_t head[] = {0, 2, 2, 0, static_cast<uint8_t>(n & 255), static_cast<uint8_t>(n >> 8)};
  image.insert(image.end(), std::begin(head), std::end(head));
  image.insert(image.end(), static_cast<size_t>(n), 'x');
  const uint8_t tail[] = {11, 1, 34};
  image.insert(image.end(), std::begin(tail), std::end(tail));
  return image;
}

// A test case. The name feeds SCOPED_TRACE; a null message means the run must succeed with exactly
// the given output.
struct Case {
  const char* name;
  std::string source;
  std::string out;      // the expected output when no error is expected
  const char* message;  // the expected error, or null
};

// A failure expects exit code 1 and finds the message as a substring of the error output, so a
// fragment such as "more than 32 pending values" is enough.
void expect_case(const Case& c, const testing::ProgramRun& run) {
  SCOPED_TRACE(c.name);
  if (c.message == nullptr) {
    EXPECT_EQ(run.exit_code, 0) << run.err;
    EXPECT_EQ(run.out, c.out);
  } else {
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(Capacities, LastEntryWorksAndTheNextOneRaises) {
  // Each capacity comes as a pair: the last allowed entry and the one beyond it. The reported
  // indices show 16-bit wrapping: 32768 gives -32768, 40000 gives 40000 - 65536 = -25536, 50000
  // gives -15536 and 65535 gives -1.
  const Case cases[] = {
      {"101 local subroutines", gosubs(101), "101\r\n", nullptr},
      {"102 local subroutines", gosubs(102), "", "Local subroutines nested deeper than 101 levels"},
      {"branch slot 10", ".code\nselect 10, 7\ncase [= 7], no\nprint \"seven\"\nno:\nendselect\n",
       "seven\r\n", nullptr},
      {"branch slot 11", ".code\nselect 11, 7\n", "", "Multi-way branch slot 11 above 10"},
      {"branch slot 255", ".code\nselect 255, 7\n", "", "Multi-way branch slot 255 above 10"},
      {"11 arguments", call_with(11), "11\r\n", nullptr},
      {"12 arguments", call_with(12), "", "A call with more than 11 arguments"},
      {"parameter slot 10", ".code\ncall r()\nend\nroutine r\nparam.long[10] = 4\n"
       "print param.long[10]\nendroutine\nend\n", "4\r\n", nullptr},
      {"parameter slot 11", ".code\ncall r()\nend\nroutine r\nparam.long[11] = 4\nendroutine\nend\n",
       "", "Parameter slot 11 outside the 11 slots of a frame"},
      {"255 variable arguments", varargs(255), "back\r\n", nullptr},
      {"256 variable arguments", varargs(256), "", "More than 255 variable arguments"},
      {"32 pending numbers", pending_numbers(32), "32\r\n", nullptr},
      {"33 pending numbers", pending_numbers(33), "", "more than 32 pending values"},
      {"32 pending strings", pending_strings(32), repeat("a", 32, "") + "\r\n", nullptr},
      {"33 pending strings", pending_strings(33), "", "more than 32 pending values"},
      {"array number 100", ".code\ndeclare long[100](2)\nlong[100](2) = 5\nprint long[100](2)\n",
       "5\r\n", nullptr},
      {"array number 101 read", ".code\nprint long[101](0)\n", "", "Array number out of range (101)"},
      {"array number -1 write", ".code\nlong[65535](0) = 1\n", "", "Array number out of range (-1)"},
      {"Variant array 50", ".code\ndeclare variant[50](1)\nvariant[50](1) = \"v\"\n"
       "print variant[50](1)\n", "v\r\n", nullptr},
      {"Variant array 51", ".code\ndeclare variant[51](1)\n", "", "Array number out of range (51)"},
      {"five dimensions", ".code\ndeclare byte[0](1, 1, 1, 1, 2)\nbyte[0](1, 1, 1, 1, 2) = 9\n"
       "print byte[0](1, 1, 1, 1, 2)\n", "9\r\n", nullptr},
      {"six subscripts", ".code\ndeclare byte[0](1)\nprint byte[0](0, 0, 0, 0, 0, 0)\n", "",
       "Too many array dimensions (6)"},
      {"six dimensions in a re-dimension", ".code\nredim long[1](1, 1, 1, 1, 1, 1)\n", "",
       "Too many array dimensions"},
      {"global index 32767", ".code\nlong[32767] = 3\nprint long[32767]\n", "3\r\n", nullptr},
      {"global index above 32767", ".code\nlong[32768] = 3\n", "",
       "Variable index out of range (-32768)"},
      {"local index above 32767", ".code\ncall r()\nend\nroutine r\nlocal.long[40000] = 1\n"
       "endroutine\nend\n", "", "Variable index out of range (-25536)"},
      {"loop variable index above 32767", ".code\nfor long[50000], 1, 2, 1, done\n"
       "next again\nagain:\ndone:\n", "", "Loop variable index -15536 below 0"},
      {"50 format arguments", ".code\nprint format(\"%d\"" + repeat(", 7", 50, "") + ")\n", "7\r\n",
       nullptr},
      {"51 format arguments", ".code\nprint format(\"%d\"" + repeat(", 7", 51, "") + ")\n", "",
       "More than 50 format arguments"},
  };
  // Each case runs its own program, so no state carries from one case to the next.
  for (const Case& c : cases) expect_case(c, run_program(c.source));
}

TEST(Capacities, ScalarVariantsStayOutOfTheVariantArrays) {
  // Scalar Variant numbers are checked against where the first Variant array begins, not against a
  // fixed limit of 100.
  const Case cases[] = {
      // Before any Variant array, scalar Variants may lie beyond item 100.
      {"scalar 150 alone", ".code\ndeclare variant[150]\nvariant[150] = \"v\"\nprint variant[150]\n",
       "v\r\n", nullptr},
      // The array then starts after it, and both keep their own values.
      {"scalar 150 then an array",
       ".code\ndeclare variant[150]\ndeclare variant[0](1)\nvariant[150] = 7\n"
       "variant[0](0) = 8\nprint variant[150]\nprint variant[0](0)\n", "7\r\n8\r\n", nullptr},
      {"scalar 100 next to an array",
       ".code\ndeclare variant[0](1)\ndeclare variant[100]\nvariant[100] = 1\n"
       "variant[0](0) = 2\nprint variant[100]\nprint variant[0](0)\n", "1\r\n2\r\n", nullptr},
      // Items from the first array's on belong to the arrays.
      {"declared inside an array", ".code\ndeclare variant[0](9)\ndeclare variant[101]\n", "",
       "Variable index out of range (101)"},
      {"assigned inside an array", ".code\ndeclare variant[0](9)\nvariant[105] = 1\n", "",
       "Variable index out of range (105)"},
      {"read inside an array", ".code\ndeclare variant[0](9)\nprint variant[101]\n", "",
       "Variable index out of range (101)"},
  };
  for (const Case& c : cases) expect_case(c, run_program(c.source));
}

TEST(Capacities, ReadsBeyondAStoreGiveZeroOrEmpty) {
  // Reads past a store's end give 0 or an empty text. A write before the start reports a byte
  // position: element -5 of a long array is shown as -20.
  const Case cases[] = {
      {"undeclared numeric globals", ".code\nprint long[500]\nprint double[32767]\n",
       "0\r\n0\r\n", nullptr},
      {"numeric element past the store", ".code\ndeclare long[0](3)\nprint long[0](100000)\n",
       "0\r\n", nullptr},
      {"numeric element before the store", ".code\ndeclare long[0](3)\nprint long[0](-5)\n",
       "0\r\n", nullptr},
      {"undeclared local", ".code\ncall r()\nend\nroutine r\nprint local.word[9]\nendroutine\nend\n",
       "0\r\n", nullptr},
      {"string element past the list", ".code\ndeclare str[0](1)\nprint \"<\" + str[0](50) + \">\"\n",
       "<>\r\n", nullptr},
      {"unset parameter slots", ".code\ncall r()\nend\nroutine r\nprint param.double[3]\n"
       "print \"<\" + param.str[4] + \">\"\nendroutine\nend\n", "0\r\n<>\r\n", nullptr},
      // Writes before a numeric store's start have nowhere to go.
      {"numeric element written before the store", ".code\ndeclare long[0](3)\nlong[0](-5) = 1\n",
       "", "Store position out of range (-20)"},
  };
  for (const Case& c : cases) expect_case(c, run_program(c.source));
}

TEST(Capacities, ResourceTableAndStringConstants) {
  std::string resources;
  // 201 resource blocks is the limit; the second run adds a 202nd.
  for (int i = 0; i < 201; ++i) resources += ".resource 1\n";
  expect_case({"201 resources", resources + ".code\nprint \"ok\"\nend\n", "ok\r\n", nullptr},
              run_program(resources + ".code\nprint \"ok\"\nend\n"));
  // Only the name and the message of this Case are used, because the program is passed to
  // run_program directly.
  expect_case({"202 resources", "", "", "more than 201 resource blocks"},
              run_program(resources + ".resource 1\n.code\nprint \"ok\"\nend\n"));

  // The image is built byte by byte, so the constant's length field holds exactly 2048 or 2049.
  expect_case({"2048-byte constant", "", std::string(2048, 'x') + "\r\n", nullptr},
              run_image_bytes(text_constant(2048)));
  expect_case({"2049-byte constant", "", "", "String constant longer than 2048 bytes"},
              run_image_bytes(text_constant(2049)));
}

TEST(Capacities, SortRangesPastAnyStoreRaise) {
  // The last element lies 2^31 longs after the first: far beyond what a store holds.
  auto run = run_program(".code\ndeclare long[0](3)\nsort long[0](0), long[0](2147483647), 0\n");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("Store position out of range"), std::string::npos) << run.err;
  // A range that a store can hold is sorted, zeros past the end included.
  run = run_program(".code\ndeclare long[0](1)\nlong[0](0) = 5\nlong[0](1) = -3\n"
                    "sort long[0](0), long[0](3), 0\nprint long[0](0)\nprint long[0](3)\n");
  EXPECT_EQ(run.out, "-3\r\n5\r\n");
}

}  // namespace
}  // namespace tailrun
