// A string variable assigned itself followed by more (s = s + x) grows in
// place: it keeps its buffer while the buffer has room, so a string built one
// character at a time is moved only as often as its buffer doubles, not on
// every character. Programs see a variable's buffer through varptr.
#include <gtest/gtest.h>

#include <string>

#include "program_runner.hpp"

namespace tailrun {
namespace {

using testing::run_program;

// Counts how often the buffer of a variable moves while 2000 characters are
// appended to it one by one, then checks the text. `var` is the variable as
// the program names it; the program runs inside a routine so that locals can
// be named too.
constexpr const char* kGrowth = R"(.code
    call grow()
    end

routine grow
    declare str[0]
    declare global str[0]
    VAR = "start"
    long[0] = 0
    long[1] = varptr(VAR)
    for long[2], 1, 2000, 1, grown
again:
    VAR = VAR + chr(97 + long[2] mod 26)
    jumpz varptr(VAR) <> long[1], same
    long[0] = long[0] + 1
    long[1] = varptr(VAR)
same:
    next again
grown:
    print long[0], stay
    print " ", stay
    print len(VAR), stay
    print " " + left(VAR, 8) + " " + right(VAR, 3)
    endroutine
    end
)";

std::string growth_program(const std::string& var) {
  std::string program = kGrowth;
  for (size_t at = program.find("VAR"); at != std::string::npos; at = program.find("VAR", at))
    program.replace(at, 3, var);
  return program;
}

bool addresses_fit_varptr() { return sizeof(void*) == 4; }

TEST(StringAppends, AVariableGrownByAppendingMovesOnlyAsItsBufferDoubles) {
  if (!addresses_fit_varptr()) GTEST_SKIP() << "varptr gives 32-bit addresses";
  for (const char* var : {"str[0]", "local.str[0]"}) {
    for (const bool decoded : {true, false}) {
      SCOPED_TRACE(std::string(var) + (decoded ? ", decoded" : ", plain"));
      const auto run = run_program(growth_program(var), {}, decoded);
      ASSERT_EQ(run.exit_code, 0) << run.err;
      // Doubling from a few dozen bytes to 2005 moves the buffer about eight
      // times; a copy on every append would move it on nearly every turn.
      const int moves = std::stoi(run.out);
      EXPECT_LE(moves, 20) << run.out;
      EXPECT_EQ(run.out.substr(run.out.find(' ')), " 2005 startbcd wxy\r\n");
    }
  }
}

TEST(StringAppends, AssigningAVariableItselfOrItselfAndNothingKeepsItsBuffer) {
  if (!addresses_fit_varptr()) GTEST_SKIP() << "varptr gives 32-bit addresses";
  for (const bool decoded : {true, false}) {
    const auto run = run_program(R"(.code
    declare str[0]
    str[0] = "a text longer than a short string's own room"
    long[0] = varptr(str[0])
    str[0] = str[0]
    print varptr(str[0]) = long[0]
    long[0] = varptr(str[0])
    str[0] = str[0] + ""
    print varptr(str[0]) = long[0]
    str[0] = "" + str[0]
    print str[0]
)",
                                 {}, decoded);
    EXPECT_EQ(run.out, "-1\r\n-1\r\na text longer than a short string's own room\r\n") << run.err;
  }
}

}  // namespace
}  // namespace tailrun
