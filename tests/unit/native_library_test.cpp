// Library calls against a library built for the tests (tests/native/testlib.c):
// the exact words each argument type puts on the stack, callee-pops
// functions, floating-point results, callbacks with 0 to 6 arguments, on the
// program's thread and on another, errors and faults on both sides, and
// where libraries are looked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "builtin_test_support.hpp"

#if defined(TAILRUN_TESTLIB)

namespace tailrun {
namespace {

namespace fs = std::filesystem;
using testing::expect_values;
using testing::outcome_of;
using testing::run_program;

// "library"."function": a function of the test library.
std::string fn(const std::string& name) { return "\"" TAILRUN_TESTLIB "\".\"" + name + "\""; }

// Runs the main program `code` followed by `routines`; what it printed, or its error.
std::string outcome(const std::string& code, const std::string& routines = "") {
  return outcome_of(run_program(".code\n" + code + "\nend\n" + routines + "end\n"));
}

TEST(NativeLibrary, GeneralPathPutsEachTypeAsItsWords) {
  // tl_record keeps the words after its count; tl_word(i) gives word i back.
  const std::string record = "libcall " + fn("tl_record") +
                             "(long: 9, byte: 300, short: 40000, word: -1, dword: -7.5, "
                             "single: 1.5, double: 2.25, type#8: 2.5, kind#40[3])";
  const std::string word = "lib:long " + fn("tl_word");
  expect_values(
      {
          {word + "(long: 0)", "44"},          // byte: the low 8 bits
          {word + "(long: 1)", "-25536"},      // short: sign-extended
          {word + "(long: 2)", "65535"},       // word: zero-extended
          {word + "(long: 3)", "-8"},          // dword: rounded, halves to even
          {word + "(long: 4)", "1069547520"},  // single 1.5
          {word + "(long: 5)", "0"},           // double 2.25: its low word,
          {word + "(long: 6)", "1073872896"},  // then its high word
          {word + "(long: 7)", "1075838976"},  // any other code below 30: a single
          {word + "(long: 8)", "0"},           // an object: a single 0
      },
      record);
}

TEST(NativeLibrary, DirectPathPutsDoublesAsEightBytes) {
  const std::string word = "lib:long " + fn("tl_word");
  expect_values({{word + "(long: 0)", "0"}, {word + "(long: 1)", "1073872896"}},
                "libcall " + fn("tl_record") + "(long: 2, double: 2.25)");
}

TEST(NativeLibrary, TextArgumentsAndResults) {
  // The general path passes copies, alive during the call.
  EXPECT_EQ(outcome("libcall " + fn("tl_record_text") +
                    "(long: 3, str: \"a\", str: \"bc\", str: \"\")\nprint lib:str " +
                    fn("tl_recorded_text") + "()"),
            "a|bc||");
  // The direct path passes the text's own bytes: the filled buffer comes back.
  EXPECT_EQ(outcome("libcall " + fn("tl_fill") + "(str: \"..........\")\nprint strparam(0)"),
            "filled....");
  // No text at all reads as "" on both paths.
  expect_values({{"\"[\" + lib:str " + fn("tl_null_text") + "() + \"]\"", "[]"},
                 {"\"[\" + lib:str " + fn("tl_null_text") + " general() + \"]\"", "[]"}});
}

TEST(NativeLibrary, CalleePopsFunctionsLeaveTheStackSound) {
  expect_values({
      {"lib:long " + fn("tl_std_none") + "()", "77"},
      {"lib:long " + fn("tl_std_sub") + "(long: 10, long: 3)", "7"},  // in order
      {"lib:long " + fn("tl_std_weigh") + "(long: 1, long: 2, long: 3, long: 4, long: 5)", "54321"},
  });
  // Many calls in a row, of both conventions, all still right.
  EXPECT_EQ(outcome("declare long[0]\ndeclare long[1]\nfor long[0], 1, 200, 1, done\nloop:\n"
                    "long[1] = long[1] + lib:long " +
                    fn("tl_std_sub") + "(long: long[0], long: 1) + lib:long " + fn("tl_std_weigh") +
                    "(long: 0, long: 0, long: 0, long: 0, long: 1) + lib:long " + fn("tl_record") +
                    "(long: 1, long: 77)\nnext loop\ndone:\nprint long[1]"),
            std::to_string(19900 + 200 * (10000 + 1)));
}

TEST(NativeLibrary, FloatingPointResultsAndArguments) {
  expect_values({
      {"lib:double " + fn("tl_half") + "(double: 5) = 2.5", "-1"},
      {"lib:double " + fn("tl_fsum3") + "(single: 1, single: 2, single: 0.5) = 3.5", "-1"},
      // A double in the middle does not shift the arguments after it.
      {"lib:double " + fn("tl_mix") + "(long: 3, double: 0.5, long: 7) = 300.507", "-1"},
      // A function that leaves no floating-point value gives 0.
      {"lib:double " + fn("tl_std_none") + "()", "0"},
  });
  // A floating-point value that is not asked for is not left behind: the
  // processor's eight registers would overflow long before the loop ends.
  EXPECT_EQ(outcome("declare long[0]\nfor long[0], 1, 20, 1, done\nloop:\nlibcall " +
                    fn("tl_half") + "(double: 5)\nlibcallv long " + fn("tl_half") +
                    "(double: 5)\nnext loop\ndone:\nprint lib:double " + fn("tl_half") +
                    "(double: 9) = 4.5"),
            "-1");
}

// Routine cbN prints its N arguments and returns their sum.
std::string callback_routines() {
  std::string out;
  for (int n = 0; n <= 6; ++n) {
    out += "routine cb" + std::to_string(n) + "\n    long[20] = 0\n";
    for (int k = 0; k < n; ++k) {
      const std::string slot = "param.long[" + std::to_string(k) + "]";
      out += "    print " + slot + ", stay\n    print \" \", stay\n";
      out += "    long[20] = long[20] + " + slot + "\n";
    }
    out += "    print \"|\", stay\n    result long[20]\n    endroutine\n";
  }
  return out;
}

TEST(NativeLibrary, CallbacksWithEveryArgumentCount) {
  std::string code = "declare long[20]\n";
  for (int n = 0; n <= 6; ++n) {
    const std::string c = std::to_string(n);
    code += "print lib:long " + fn("tl_call") + "(long: callback(cb" + c + ", " + c +
            "), long: " + c + ")\n";
  }
  EXPECT_EQ(outcome(code, callback_routines()),
            "|0\r\n11 |11\r\n11 22 |33\r\n11 22 33 |66\r\n11 22 33 44 |110\r\n"
            "11 22 33 44 55 |165\r\n11 22 33 44 55 66 |231");
}

TEST(NativeLibrary, CallbackResults) {
  const std::string routines =
      "routine square\nresult param.long[0] * param.long[0]\nendroutine\n"
      "routine big\nresult 4294967297\nendroutine\n"
      "routine negative\nresult -2147483649.5\nendroutine\n"
      "routine text\nresult \"text\"\nendroutine\n";
  auto value = [&](const std::string& expr) { return outcome("print " + expr, routines); };
  EXPECT_EQ(value("lib:long " + fn("tl_call_each") + "(long: callback(square, 1), long: 5)"), "55");
  // Truncated and wrapped to 32 bits: nothing may be raised inside native code.
  EXPECT_EQ(value("lib:long " + fn("tl_call") + "(long: callback(big, 0), long: 0)"), "1");
  EXPECT_EQ(value("lib:long " + fn("tl_call") + "(long: callback(negative, 0), long: 0)"),
            "2147483647");
  // A text result leaves the numeric result, 0 here, to be returned.
  EXPECT_EQ(value("lib:long " + fn("tl_call") + "(long: callback(text, 0), long: 0)"), "0");
  EXPECT_EQ(value("callback(square, 7)"), "0");
}

TEST(NativeLibrary, PendingResultsSurviveCallbacks) {
  const std::string routines = "routine f\nresult 42\nlibcall " + fn("tl_call") +
                               "(long: callback(cb, 1), long: 1)\nendroutine\n"
                               "routine g\nresult \"kept\"\nlibcall " +
                               fn("tl_call") +
                               "(long: callback(cbs, 0), long: 0)\nendroutine\n"
                               "routine cb\nresult 1000 + param.long[0]\nendroutine\n"
                               "routine cbs\nresult \"replaced\"\nendroutine\n";
  EXPECT_EQ(outcome("print call:long f()\nprint call:str g()\nprint lib:long " + fn("tl_call") +
                        "(long: callback(cb, 1), long: 1)",
                    routines),
            "42\r\nkept\r\n1011");
}

TEST(NativeLibrary, CallbackFromAnotherThreadRunsWhileTheLibraryWaits) {
  EXPECT_EQ(outcome("declare long[0]\nlong[0] = 1\nprint lib:long " + fn("tl_call_on_thread") +
                        "(long: callback(twice, 1), long: 21)\nprint long[0]",
                    "routine twice\nlong[0] = long[0] + param.long[0]\nresult 2 * param.long[0]\n"
                    "endroutine\n"),
            "42\r\n22");
}

TEST(NativeLibrary, ErrorsInCallbacksReachTheProgramAfterTheLibraryReturns) {
  const std::string routines =
      "routine divide\nprint \"in \", stay\nresult 1 / 0\nendroutine\n"
      "routine after\nprint \"after \", stay\nendroutine\n"
      "routine fault\nmemcopy 0, 16, 4\nendroutine\n";
  // The first failure stops the list; the library's later calls run nothing.
  const auto run = run_program(
      ".code\ndeclare long[0]\nlong[0] = callback(divide, 1)\n"
      "long[0] = callback(after, 1)\nprint lib:long " +
      fn("tl_call_each") + "(long: long[0], long: 3)\nend\n" + routines + "end\n");
  EXPECT_EQ(run.out, "in ");
  EXPECT_EQ(run.exit_code, 1);
  EXPECT_NE(run.err.find("Floating point division by zero"), std::string::npos) << run.err;
  // A fault inside a callback is the callback's error, raised after the library returned.
  const std::string fault =
      outcome("print lib:long " + fn("tl_call") + "(long: callback(fault, 0), long: 0)", routines);
  EXPECT_EQ(fault.rfind("error: Access violation", 0), 0u) << fault;
  // An error from a callback on another thread is raised on the program's.
  EXPECT_EQ(
      outcome("print lib:long " + fn("tl_call_on_thread") + "(long: callback(divide, 1), long: 0)",
              routines),
      "error: Floating point division by zero");
}

TEST(NativeLibrary, AFaultingLibraryEndsInAnError) {
  const std::string out = outcome("print lib:long " + fn("tl_fault") + "()");
  EXPECT_EQ(out.rfind("error: Access violation at address", 0), 0u) << out;
  EXPECT_NE(out.find("Write of address 00000000"), std::string::npos) << out;
}

// A bare library name is looked for beside the executable and in the
// system's folders, never in the current directory; a name with a path is
// used as given.
TEST(NativeLibrary, LibrariesAreNotPlantedThroughTheCurrentDirectory) {
  const fs::path library(TAILRUN_TESTLIB);
  ASSERT_EQ(fs::canonical(fs::read_symlink("/proc/self/exe").parent_path()),
            fs::canonical(library.parent_path()));
  const std::string beside = library.filename().string();
  EXPECT_EQ(outcome("print lib:long \"" + beside + "\".\"tl_std_none\"()"), "77");

  const fs::path folder =
      fs::temp_directory_path() / ("tailrun-planted-" + std::to_string(getpid()));
  fs::create_directories(folder);
  fs::copy_file(library, folder / "libplanted.so", fs::copy_options::overwrite_existing);
  const fs::path previous = fs::current_path();
  fs::current_path(folder);
  const auto bare = run_program(".code\nprint lib:long \"libplanted.so\".\"tl_std_none\"()\nend\n");
  const std::string relative = outcome("print lib:long \"./libplanted.so\".\"tl_std_none\"()");
  fs::current_path(previous);
  fs::remove_all(folder);
  EXPECT_EQ(bare.out, "0\r\n");
  EXPECT_NE(bare.err.find("Can't find library"), std::string::npos) << bare.err;
  EXPECT_EQ(relative, "77");
}

}  // namespace
}  // namespace tailrun

#endif
