// Fixed capacities of the control-flow and call state end with clear errors
// instead of writing outside their tables.
#include <gtest/gtest.h>

#include "program_runner.hpp"

namespace tailrun {
namespace {

using testing::run_program;

TEST(ControlLimits, CapacitiesEndWithClearErrors) {
  const struct {
    const char* name;
    std::string source;
    const char* message;
  } cases[] = {
      {"local subroutines 102 deep", ".code\nagain:\ngosub again\n", "deeper than 101 levels"},
      {"branch slot 11", ".code\nselect 11, 1\n", "slot 11 above 10"},
      {"twelve arguments", ".code\ncall r(1,2,3,4,5,6,7,8,9,10,11,12)\nend\nroutine r\nendroutine\nend\n",
       "more than 11 arguments"},
      {"endless recursion", ".code\ncall r()\nend\nroutine r\ncall r()\nendroutine\nend\n", "Stack overflow"},
      {"undeclared string", ".code\nstr[3] = \"x\"\n", "List index out of bounds (3)"},
      {"array number 101", ".code\ndeclare long[101](3)\n", "Array number out of range (101)"},
      {"six dimensions", ".code\ndeclare long[1](1, 1, 1, 1, 1, 1)\n", "Too many array dimensions"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = run_program(c.source);
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

TEST(ControlLimits, EmptyStacksAreHarmless) {
  // A local subroutine return with nothing pushed goes to slot 0 (position 0 of
  // the image here: the data section's tag, a no-op), a loop step without a loop
  // and a routine end in the main program end nothing badly.
  auto run = run_program(".code\nnext skip\nskip:\nprint \"ok\"\nendroutine\nprint \"not run\"\n");
  EXPECT_EQ(run.out, "ok\r\n");
  EXPECT_EQ(run.exit_code, 0);
}

}  // namespace
}  // namespace tailrun
