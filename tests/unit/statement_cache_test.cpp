// Decoded statements against the plain reading of every statement: the same
// output, exit code and error report (with its image position) for the
// statements that decode (numeric assignments, jumps, counted loop starts and steps,
// calls, results, routine ends) and for the malformed and unusual images
// around them: jumps into the middle of a statement, a tag that is the last
// byte, operands that run past the end, a loop step with no loop running.
#include <gtest/gtest.h>

#include <string>

#include "asm/assembler.hpp"
#include "exec/statement_codes.hpp"
#include "exec/statements.hpp"
#include "program_runner.hpp"

namespace tailrun {
namespace {

using testing::run_image_bytes;
using testing::run_program;

// One program body. The name labels failures. When printed is not null, it is compared only with
// the decoded run's output up to its first carriage return, so a case can pin its first printed
// line while the rest must merely be equal between the two runs.
struct Case {
  const char* name;
  const char* source;   // the program; routines follow its `end`
  const char* printed;  // the decoded run's output up to its first CR (checked when not null)
};

// Each body runs twice in a loop, so that the second turn runs the decoded forms.
std::string twice(const char* body) {
  // Wraps the body in a counted loop over long[30] from 1 to 2, so the body runs once with
  // long[30] = 1 and again with long[30] = 2. Cases use long[30] to make the turns differ, as in
  // an element at long[30] + 2. The routines are appended after end, so they run only when called.
  return std::string(".code\nfor long[30], 1, 2, 1, done\nagain:\n") + body +
         "\nnext again\ndone:\nend\n";
}

// Runs one image twice, the third argument choosing the run named decoded here or the plain one.
// Both runs must give the same stdout, stderr and exit code. The error report includes its image
// position, so a statement that fails must fail at the same position both ways.
void expect_same(const std::string& name, const std::vector<uint8_t>& image, const char* printed) {
  const auto decoded = run_image_bytes(image, {}, true);
  const auto plain = run_image_bytes(image, {}, false);
  EXPECT_EQ(decoded.out, plain.out) << name;
  EXPECT_EQ(decoded.err, plain.err) << name;
  EXPECT_EQ(decoded.exit_code, plain.exit_code) << name;
  if (printed != nullptr) {
    // When no carriage return was printed, find gives npos and substr keeps the whole output.
    EXPECT_EQ(decoded.out.substr(0, decoded.out.find('\r')), printed) << name;
  }
}

// Cases that fail on purpose compare their error reports too, including output printed before the
// error.
TEST(StatementCache, DecodedStatementsMatchThePlainReading) {
  // Routines shared by every case. Traced: store(21) doubles its argument into long[5], giving 42.
  // fib(12) is 144, and fib_less(12) is 144 - 12 = 132. counts runs a loop of its own from its
  // argument up to 3, with each counter value becoming a decimal digit of long[6]. steps reaches a
  // next with no loop of its own. fails writes element 5 of an array declared with (2), so its
  // error comes from inside a call.
  const std::string routines =
      "routine add3\n"
      "    result param.long[0] + param.double[1] + param.byte[2]\n"
      "    endroutine\n"
      "routine store\n"
      "    local.long[0] = param.long[0] * 2\n"
      "    long[5] = local.long[0]\n"
      "    endroutine\n"
      "routine fib\n"
      "    jumpz param.long[0] < 2, recurse\n"
      "    result param.long[0]\n"
      "    endroutine\n"
      "recurse:\n"
      "    result call:long fib(param.long[0] - 1) + call:long fib(param.long[0] - 2)\n"
      "    endroutine\n"
      "routine fib_less\n"
      "    result call:long fib(param.long[0]) - param.long[0]\n"
      "    endroutine\n"
      "routine declares\n"
      "    declare long[1]\n"
      "    declare global long[7]\n"
      "    local.long[1] = local.long[1] + param.long[0]\n"
      "    long[7] = long[7] + 1\n"
      "    declare long[7]\n"
      "    result local.long[1] * 100 + long[7]\n"
      "    endroutine\n"
      "routine counts\n"
      "    for local.long[0], param.long[0], 3, 1, counted\n"
      "count:\n"
      "    long[6] = long[6] * 10 + local.long[0]\n"
      "    next count\n"
      "counted:\n"
      "    result long[6]\n"
      "    endroutine\n"
      "routine steps\n"
      "    next stepped\n"
      "stepped:\n"
      "    result 3\n"
      "    endroutine\n"
      "routine fails\n"
      "    declare long[3](2)\n"
      "    long[3](5) = 1\n"
      "    endroutine\n"
      "    end\n";
  // Traced cases: the byte element keeps 257 - 256 = 1. jumpz takes its jump only when its
  // condition is zero, so the jumps case counts long[1] up while it is below 5 and prints 5. The
  // nested loops add long[1] * long[2] for 1..3 by 3..1, giving (1 + 2 + 3) * (3 + 2 + 1) = 36. A
  // single stepped by 0.25 from 0 to 1 sums 0 + 0.25 + 0.5 + 0.75 + 1 = 2.5. A loop from 5 up to 1
  // skips its body and prints 0.
  const Case cases[] = {
      {"assignments of every numeric type",
       "byte[0] = 300.7\nshort[0] = -40000\nlong[0] = 2.5\nword[0] = -1\ndword[0] = -1\n"
       "single[0] = 0.1\ndouble[0] = 1 / 3\n"
       "print byte[0] + short[0] + long[0] + word[0] + dword[0] + single[0] + double[0]",
       nullptr},
      {"global beyond a long", "long[1] = 2147483648\nprint 1", nullptr},
      {"single overflow", "single[1] = 1e300\nprint 1", nullptr},
      {"division error in a value", "double[1] = 1 / (long[30] - 1)\nprint 1", nullptr},
      {"element assignments",
       "declare double[2](3, 4)\ndouble[2](1, 2) = 1.5\ndouble[2](long[30], 4) = double[2](1, 2) + "
       "1\n"
       "print double[2](1, 2) + double[2](2, 4)",
       nullptr},
      {"element beyond its bounds", "declare long[2](3)\nlong[2](long[30] + 2) = 1\nprint 1",
       nullptr},
      {"element of an undeclared array", "long[9](0) = 1\nprint 1", nullptr},
      {"element of a negative array number", "long[-1](0) = 1\nprint 1", nullptr},
      {"element subscript beyond a long", "declare long[2](3)\nlong[2](1e12) = 1\nprint 1",
       nullptr},
      {"elements with lower bounds",
       "declare word[4](1 to 3, -2 to 4)\nword[4](3, -2) = 7\nword[4](long[30], 4) = 70000\n"
       "print word[4](3, -2) + word[4](1, 4) + word[4](0, 0)",
       nullptr},
      {"element below its lower bound", "declare long[4](2 to 3)\nlong[4](1) = 5\nprint long[4](1)",
       nullptr},
      {"three subscripts",
       "declare single[5](2, 2, 2)\nsingle[5](1, 2, long[30]) = 0.5\nprint single[5](1, 2, 1)",
       nullptr},
      {"array number above the table", "long[101](0) = 1\nprint 1", nullptr},
      {"element read of an array number above the table", "print long[101](0)", nullptr},
      {"subscript that is not a number", "declare long[2](3)\nlong[2](0 / 0) = 1\nprint 1",
       nullptr},
      {"second subscript beyond a long",
       "declare long[2](3, 3)\nlong[2](1, -3e9) = 1\nprint long[2](1, 1)", nullptr},
      {"byte element wraps", "declare byte[2](3)\nbyte[2](1) = 257\nprint byte[2](1)", "1"},
      {"jumps and conditions",
       "long[1] = 0\nloop:\nlong[1] = long[1] + 1\njumpz long[1] >= 5, loop\nprint long[1]", "5"},
      {"condition that is text", "jumpz \"x\", skip\nprint 1\nskip:\nprint 2", "2"},
      {"nested counted loops over locals and globals",
       "double[1] = 0\nfor long[1], 1, 3, 1, d1\nb1:\nfor long[2], 3, 1, -1, d2\nb2:\n"
       "double[1] = double[1] + long[1] * long[2]\nnext b2\nd2:\nnext b1\nd1:\nprint double[1]",
       "36"},
      {"loop over a single",
       "for single[1], 0, 1, 0.25, d\nb:\nprint single[1], stay\nnext b\nd:", nullptr},
      // One loop step reached by two loops whose records sit at the same place.
      {"loop step shared by two loops",
       "long[3] = 0\nstart:\njumpz long[3], first\nfor dword[2], 7, 3, -2, over\njump body\n"
       "first:\nfor long[1], 1, 2, 1, over\nbody:\nprint long[1] * 10 + dword[2], stay\n"
       "next body\nlong[3] = long[3] + 1\njumpz long[3] > 1, start\nover:\nprint 0",
       nullptr},
      // After `leave`, the same loop step steps the record below.
      {"loop step after a leave",
       "for long[1], 1, 2, 1, d1\nb1:\nfor long[2], 1, 3, 1, d2\nb2:\n"
       "print long[1] * 10 + long[2], stay\njumpz long[2] = 2, step\nleave step\nstep:\n"
       "next b2\nd2:\nnext b1\nd1:\nprint 0",
       nullptr},
      {"loop that does not start", "for long[1], 5, 1, 1, d\nb:\nprint 9\nnext b\nd:\nprint 0",
       "0"},
      {"loop over a local, started by a function that runs a loop",
       "long[6] = 0\nfor long[1], call:long counts(1) mod 2, call:long counts(2) mod 3, 1, d\nb:\n"
       "print long[1], stay\nnext b\nd:\nprint long[6]",
       nullptr},
      {"loop step inside a loop's limit",
       "for long[1], 1, call:long steps(), 1, d\nb:\n"
       "print long[1], stay\nnext b\nd:\nprint long[30]",
       nullptr},
      // Loops whose body leads straight back to the step run the body themselves.
      {"loop of several statements left midway",
       "double[1] = 0\nlong[2] = 0\nfor long[1], 1, 100, 1, d\nb:\ndouble[1] = double[1] + "
       "long[1]\n"
       "jumpz long[1] < 7, out\nlong[2] = long[1] * 2\nnext b\nout:\nleave d\nd:\n"
       "print double[1], stay\nprint long[2], stay\nprint long[1]",
       nullptr},
      {"loop of nine statements",
       "long[2] = 0\nfor long[1], 1, 5, 2, d\nb:\nlong[2] = long[2] + 1\nlong[2] = long[2] + 2\n"
       "long[2] = long[2] + 3\nlong[2] = long[2] + 4\nlong[2] = long[2] + 5\nlong[2] = long[2] + "
       "6\n"
       "long[2] = long[2] * 2\nlong[2] = long[2] - long[1]\nlong[2] = long[2] + 1\nnext b\nd:\n"
       "print long[2]",
       nullptr},
      {"error in a loop body on a later turn",
       "for long[1], 0, 9, 1, d\nb:\nlong[4] = long[1]\nlong[5] = 10 / (5 - long[1])\nnext b\nd:\n"
       "print 1",
       nullptr},
      {"error in a one-statement loop body on a later turn",
       "for long[1], 0, 9, 1, d\nb:\nlong[5] = 10 / (5 - long[1])\nnext b\nd:\nprint 1", nullptr},
      {"loop body whose function steps the loop",
       "long[2] = 0\nfor long[1], 1, 9, 1, d\nb:\nlong[2] = long[2] + call:long steps() * long[1]\n"
       "next b\nd:\nprint long[2]",
       nullptr},
      {"loop body whose function runs a loop of its own",
       "long[6] = 0\nlong[7] = 0\nfor long[1], 1, 3, 1, d\nb:\nlong[7] = long[7] + call:long "
       "counts(2)\n"
       "next b\nd:\nprint long[7]",
       nullptr},
      {"loop over a single with a body of one assignment",
       "double[1] = 0\nfor single[1], 0, 1, 0.25, d\nb:\ndouble[1] = double[1] + single[1]\nnext "
       "b\nd:\n"
       "print double[1]",
       "2.500000000"},
      {"loop variable of a negative index", "for long[-1], 1, 2, 1, d\nb:\nnext b\nd:\nprint 1",
       nullptr},
      {"loop with a step of zero", "for long[1], 3, 2, 0, d\nb:\nprint long[1]\nd:", "3"},
      {"declarations of numbers",
       "long[7] = 3\nprint call:long declares(2), stay\nprint call:long declares(5), stay\n"
       "double[6] = 1.5\ndeclare double[6]\nprint double[6], stay\nprint long[7]",
       nullptr},
      {"declaration of a negative index", "declare long[-2]\nprint 1", nullptr},
      {"calls with arguments", "call add3(1, 2.5, 300)\nprint long[5]", nullptr},
      {"calls that store locals", "call store(21)\nprint long[5]", "42"},
      {"function results", "print call:long fib(12)", "144"},
      {"a function result that is a difference", "print call:long fib_less(12)", "132"},
      {"error inside a call", "call fails()\nprint 1", nullptr},
      {"call with too many arguments", "call add3(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12)\nprint 1",
       nullptr},
      {"result outside a routine", "result 5\nprint 1", "1"},
  };
  // Each case gets an image of its own: its body inside twice's loop, followed by the shared
  // routines. In the later-turn error cases, 10 / (5 - long[1]) divides by zero only when long[1]
  // reaches 5, so the failing statement has already run five times. In the division-error case, 1
  // / (long[30] - 1) fails on twice's first turn.
  for (const Case& c : cases) {
    const std::string source = twice(c.source) + routines;
    expect_same(c.name, tailasm::assemble(source), c.printed);
  }
}

// The compiled forms of expressions: every operand kind, the operators with
// and without a constant on the right, comparisons that conditional jumps
// branch on, trees too deep to compile and runs that leave values beside
// their result, against the plain reading.
TEST(StatementCache, CompiledExpressionsMatchThePlainReading) {
  // Routines for the expression cases, traced with their callers' arguments. lone_results(2, 0)
  // gives 2 * 2 = 4, and lone_results(3, 4) gives 4 + 0.5 = 4.5. lone_results(4, 0) +
  // lone_results(5, 0) add long[5] = 7 and double[3] = 1.25, making 8.25. step_down(4, -3) is
  // halve(3) + halve(-1) = 1.5 - 0.5 = 1. sum_over_call(4) with double[3] = 1 gives 2: the left
  // operand is read before bump_by adds 5, so the sum is 1 + 1 and bump_by's change is
  // overwritten.
  const std::string routines =
      "routine typed\n"
      "    result param.byte[0] + param.short[1] * 2 + param.word[2] + param.dword[3] + "
      "param.single[4] + param.double[5] + param.long[6]\n"
      "    endroutine\n"
      "routine bump\n"
      "    double[3] = double[3] + 100\n"
      "    result 1\n"
      "    endroutine\n"
      "routine locals\n"
      "    declare double[0]\n"
      "    declare short[0]\n"
      "    local.double[0] = param.double[0] / 4\n"
      "    local.short[0] = param.long[1]\n"
      "    local.double[0] = local.double[0] + param.long[1]\n"
      "    local.short[0] = local.short[0] - 1\n"
      "    result local.double[0] - local.short[0] + not local.short[0]\n"
      "    endroutine\n"
      "routine lone_operands\n"
      "    declare long[0]\n"
      "    declare double[1]\n"
      "    local.long[0] = param.long[0] * 3\n"
      "    local.double[1] = local.long[0] / 4 + 0.5\n"
      "    jumpz local.double[1] > 2, small\n"
      "    jumpz local.long[0] <= 9, small\n"
      "    result local.double[1] mod 3 + double[2] * 2 - long[2] mod 4 + param.long[0] - 1\n"
      "    endroutine\n"
      "small:\n"
      "    result local.long[0] - 0.5\n"
      "    endroutine\n"
      "routine local_comparisons\n"
      "    declare long[0]\n"
      "    declare long[1]\n"
      "    local.long[0] = param.long[0]\n"
      "    local.long[1] = 2\n"
      "    long[8] = 0\n"
      "    jumpz local.long[0] = local.long[1], c1\n"
      "    long[8] = long[8] + 1\n"
      "c1: jumpz local.long[0] <> local.long[1], c2\n"
      "    long[8] = long[8] + 10\n"
      "c2: jumpz local.long[0] < local.long[1], c3\n"
      "    long[8] = long[8] + 100\n"
      "c3: jumpz local.long[0] > local.long[1], c4\n"
      "    long[8] = long[8] + 1000\n"
      "c4: jumpz local.long[0] <= local.long[1], c5\n"
      "    long[8] = long[8] + 10000\n"
      "c5: jumpz local.long[0] >= local.long[1], c6\n"
      "    long[8] = long[8] + 100000\n"
      "c6: result long[8]\n"
      "    endroutine\n"
      "routine mixed_comparisons\n"
      "    declare long[0]\n"
      "    declare dword[0]\n"
      "    local.long[0] = param.long[0]\n"
      "    local.dword[0] = 2\n"
      "    long[8] = 0\n"
      "    jumpz local.long[0] < local.dword[0], m1\n"
      "    long[8] = long[8] + 1\n"
      "m1: jumpz local.long[40] < local.long[0], m2\n"
      "    long[8] = long[8] + 10\n"
      "m2: jumpz local.long[0] >= local.long[40], m3\n"
      "    long[8] = long[8] + 100\n"
      "m3: jumpz long[30] > dword[30], m4\n"
      "    long[8] = long[8] + 1000\n"
      "m4: result long[8]\n"
      "    endroutine\n"
      "routine element_scan\n"
      "    declare long[0]\n"
      "    declare double[0]\n"
      "    declare double[1]\n"
      "    local.long[0] = param.long[0]\n"
      "    local.double[0] = 2\n"
      "    local.double[1] = 0.5\n"
      "    long[8] = 0\n"
      "    jumpz double[7](local.long[0]) >= local.double[0], e1\n"
      "    long[8] = long[8] + 1\n"
      "e1: jumpz double[7](local.long[0]) < local.double[0], e2\n"
      "    long[8] = long[8] + 10\n"
      "e2: local.double[1] = local.double[1] + double[7](local.long[0])\n"
      "    local.double[1] = local.double[1] - double[7](local.long[0])\n"
      "    result long[8] + local.double[1]\n"
      "    endroutine\n"
      "routine far_parameters\n"
      "    result param.long[0] * 1000 + param.long[11] * 100 + param.long[60] + param.long[10]\n"
      "    endroutine\n"
      // Each in-place read right after a call (the frame's locals not the
      // ones remembered), beyond its store, and a parameter that is not whole.
      "routine after_calls\n"
      "    declare long[0]\n"
      "    declare long[1]\n"
      "    declare double[0]\n"
      "    local.long[0] = param.long[0]\n"
      "    local.long[1] = 3\n"
      "    local.double[0] = 1.5\n"
      "    long[8] = call:long bump()\n"
      "    local.long[0] = local.long[0] + 1\n"
      "    long[8] = call:long bump()\n"
      "    local.double[0] = local.double[0] - 0.25\n"
      "    long[8] = call:long bump()\n"
      "    jumpz local.long[0] < local.long[1], a1\n"
      "    long[8] = long[8] + 1\n"
      "a1: long[8] = long[8] + call:long bump()\n"
      "    jumpz local.long[0] > 2, a2\n"
      "    long[8] = long[8] + 10\n"
      "a2: long[8] = long[8] + call:long bump()\n"
      "    jumpz double[7](local.long[0]) >= local.double[0], a3\n"
      "    long[8] = long[8] + 100\n"
      "a3: local.long[44] = local.long[44] + 7\n"
      "    local.double[40] = local.double[40] - 2\n"
      "    jumpz local.long[45] < local.long[44], a4\n"
      "    long[8] = long[8] + 1000\n"
      "a4: jumpz param.long[1] > 2, a5\n"
      "    long[8] = long[8] + 10000\n"
      "a5: jumpz param.long[1] >= param.long[0], a6\n"
      "    long[8] = long[8] + 100000\n"
      "a6: result long[8] + local.long[0] + local.long[44] + local.double[0] + local.double[40]\n"
      "    endroutine\n"
      "routine far_element\n"
      "    declare long[0]\n"
      "    declare double[0]\n"
      "    local.long[0] = param.long[0]\n"
      "    jumpz double[101](local.long[0]) >= local.double[0], f1\n"
      "f1: result 1\n"
      "    endroutine\n"
      // A call to a routine with locals of its own leaves the caller's locals
      // not the ones remembered.
      "routine element_after_call\n"
      "    declare long[0]\n"
      "    local.long[0] = param.long[0]\n"
      "    long[8] = call:long own_local()\n"
      "    double[7](local.long[0]) = 2.5\n"
      "    double[7](local.long[0], long[90]) = double[7](local.long[0], long[90]) + 1.5\n"
      "    long[8] = call:long own_local()\n"
      "    double[7](local.long[0], local.long[0]) = 0.25\n"
      "    result double[7](local.long[0]) + double[7](local.long[0], long[90]) + "
      "double[7](local.long[0], local.long[0])\n"
      "    endroutine\n"
      // Results that are lone variables and parameters, each also where it
      // is read the general way: right after a call, beyond its store, not whole.
      "routine lone_results\n"
      "    declare long[0]\n"
      "    declare double[0]\n"
      "    local.long[0] = param.long[0] * 2\n"
      "    local.double[0] = param.long[1] + 0.5\n"
      "    jumpz param.long[0] = 1, r1\n"
      "    result param.long[1]\n"
      "    endroutine\n"
      "r1: jumpz param.long[0] = 2, r2\n"
      "    result local.long[0]\n"
      "    endroutine\n"
      "r2: jumpz param.long[0] = 3, r3\n"
      "    long[8] = call:long own_local()\n"
      "    result local.double[0]\n"
      "    endroutine\n"
      "r3: jumpz param.long[0] = 4, r4\n"
      "    result long[5]\n"
      "    endroutine\n"
      "r4: jumpz param.long[0] = 5, r5\n"
      "    result double[3]\n"
      "    endroutine\n"
      "r5: result long[90]\n"
      "    endroutine\n"
      // Calls whose argument is a parameter plus or minus a constant, also
      // where the parameter is not whole.
      "routine step_down\n"
      "    result call:double halve(param.long[0] - 1) + call:double halve(param.long[1] + 2)\n"
      "    endroutine\n"
      "routine halve\n"
      "    result param.double[0] / 2\n"
      "    endroutine\n"
      // A sum whose operand is such a call, which changes the variable summed.
      "routine sum_over_call\n"
      "    double[3] = double[3] + call:long bump_by(param.long[0] + 1)\n"
      "    result double[3]\n"
      "    endroutine\n"
      "routine bump_by\n"
      "    double[3] = double[3] + param.long[0]\n"
      "    result 1\n"
      "    endroutine\n"
      "routine own_local\n"
      "    declare long[0]\n"
      "    local.long[0] = 1\n"
      "    result local.long[0]\n"
      "    endroutine\n"
      "routine local_elements\n"
      "    declare long[0]\n"
      "    local.long[0] = 2\n"
      "    double[7](local.long[0], long[6]) = 9\n"
      "    result double[7](local.long[0], long[6]) + double[7](long[6], local.long[0])\n"
      "    endroutine\n"
      "    end\n";
  // Forty additions of the constants 0 to 39 onto long[30] make a tree deeper than the compiled
  // ones. Since 0 + ... + 39 = 780, the first turn prints 781 and the second 782.
  std::string deep = "long[1] = long[30]";
  for (int i = 0; i < 40; ++i) deep += " + " + std::to_string(i);
  deep += "\nprint long[1]";
  // long[29] = 2 gives a second variable to compare against, next to the loop counter long[30].
  std::string comparisons = "long[29] = 2\n";
  const char* ops[] = {"=", "<>", ">", "<", ">=", "<="};
  int label = 0;
  // The six operators times four right operands (a whole constant, the counter, a fraction and
  // long[29]) make 24 jumps.
  for (const char* op : ops) {
    for (const char* right : {"2", "long[30]", "1.5", "long[29]"}) {
      // label runs from 0 to 23, so each jump has a skip label of its own, from s0 to s23.
      const std::string skip = "s" + std::to_string(label++);
      // The text op + right is printed only when its comparison holds, since jumpz jumps past the
      // print on a false one. On the first turn, with long[30] = 1, = prints only =long[30], while
      // < prints <2, <1.5 and <long[29].
      comparisons += std::string("jumpz long[30] ") + op + " " + right + ", " + skip +
                     "\nprint \"" + op + right + "\", stay\n" + skip + ":\n";
    }
  }
  // Traced: local_comparisons compares its argument a with 2, and each true comparison adds its
  // own digit. For a = 1 the true ones are <>, < and <=, giving 10 + 100 + 10000 = 10110. For a =
  // 2 they are =, <= and >=, giving 110001. In mixed_comparisons the never-declared local.long[40]
  // compares as 0: an argument of 1 makes the first three comparisons true (111), -3 only the
  // first (1), and 3 the second and third (110).
  const Case cases[] = {
      {"parameters of every type", "print call:double typed(257.6, 40000, -1, -1, 0.1, 2.5, 3.5)",
       nullptr},
      {"locals of other types", "print call:double locals(10, 70000)", nullptr},
      {"operators with constants and variables",
       "long[2] = 7\ndouble[2] = 2.5\n"
       "print long[2] - 3, stay\nprint long[2] * double[2], stay\nprint long[2] / 2, stay\n"
       "print long[2] mod 3, stay\nprint -long[2] mod long[30], stay\n"
       "print long[2] and 6 or 8 xor long[30], stay\nprint long[2] shl 2 shr long[30], stay\n"
       "print long[2] div 2, stay\nprint 3 modinv long[2], stay\nprint double[2] ^ 2, stay\n"
       "print -double[2], stay\nprint not long[2]",
       nullptr},
      {"lone operands beside constants",
       "long[2] = 7\ndouble[2] = 2.5\nprint call:double lone_operands(5), stay\n"
       "print call:double lone_operands(3), stay\nprint call:double lone_operands(1)",
       nullptr},
      {"mod by whole and fractional constants",
       "long[2] = -7\nprint long[2] mod 3, stay\nprint long[2] mod -3, stay\n"
       "print long[2] mod 2.5, stay\nprint (long[2] - 0.5) mod 4, stay\nprint long[2] mod -1",
       nullptr},
      {"mod of a value beyond a long", "print long[30] * 1e10 mod 3", nullptr},
      {"mod by zero", "print long[30] mod (long[30] - long[30])", nullptr},
      {"overflow of a sum", "double[2] = 1e308\ndouble[2] = double[2] + double[2]\nprint 1",
       nullptr},
      {"round of a fraction in and", "print 2.5 and long[30] + 0.5", nullptr},
      {"comparisons that jumps branch on", comparisons.c_str(), nullptr},
      {"parameters beyond the frame's slots",
       "print call:long far_parameters(5, 6), stay\nprint \" \", stay\n"
       "print call:long far_parameters(param.long[0] + 2, call:long far_parameters(3, 4))",
       nullptr},
      {"comparisons of two locals",
       "print call:long local_comparisons(1), stay\nprint \" \", stay\n"
       "print call:long local_comparisons(2), stay\nprint \" \", stay\n"
       "print call:long local_comparisons(3)",
       "10110 110001 101010"},
      {"comparisons of variables of two types, and one never declared",
       "dword[30] = 1\n"
       "print call:long mixed_comparisons(1), stay\nprint \" \", stay\n"
       "print call:long mixed_comparisons(-3), stay\nprint \" \", stay\n"
       "print call:long mixed_comparisons(3)",
       "111 1 110"},
      {"a tree deeper than compiled ones", deep.c_str(), nullptr},
      {"values left beside the result", "long[1] = {1 call:long bump()}\nprint double[3]", nullptr},
      {"a call that changes the variable being summed",
       "double[3] = 1\ndouble[3] = double[3] + call:double bump()\nprint double[3]", nullptr},
      {"sums into the variable they read",
       "double[4] = 0.5\nlong[4] = 3\ndword[4] = -2\n"
       "double[4] = double[4] + long[4] * 2\ndouble[4] = double[4] - 0.25\n"
       "long[4] = long[4] + 1\nlong[4] = long[4] - long[30]\ndword[4] = dword[4] + 1\n"
       "double[1] = long[2] + 1\nlong[2] = long[2] + double[4]\n"
       "print double[4], stay\nprint long[4], stay\nprint dword[4], stay\nprint long[2]",
       nullptr},
      {"a sum beyond a long", "long[4] = 2147483000\nlong[4] = long[4] + 1000\nprint 1", nullptr},
      {"a sum that overflows a double", "double[4] = 1e308\ndouble[4] = double[4] + 1e308\nprint 1",
       nullptr},
      {"sums into locals", "print call:double locals(10, 70000)", nullptr},
      {"double elements at long subscripts",
       "declare double[7](3, 4)\nlong[5] = 2\ndword[5] = 3\nlong[6] = 1\n"
       "double[7](long[5], dword[5]) = 1.5\n"
       "double[7](dword[5], long[5]) = double[7](long[5], dword[5]) * 2\n"
       "double[7](long[6]) = 4\n"
       "print double[7](long[5], dword[5]) + double[7](dword[5], long[5]), stay\n"
       "print double[7](long[6]), stay\nprint call:double local_elements()",
       nullptr},
      // 107374182 * 5 + 2 elements of 8 bytes are 2^32 bytes: wrapped to 32
      // bits, the position would be the first element's.
      {"long subscripts whose position needs more than 32 bits",
       "declare double[7](3, 4)\ndouble[7](0, 0) = 1.5\nlong[5] = 107374182\nlong[6] = 2\n"
       "print double[7](long[5], long[6]), stay\nlong[6] = -2147483000\n"
       "print double[7](long[6], long[6]), stay\ndouble[7](long[5], long[6]) = 1\nprint 1",
       nullptr},
      {"elements read in place by sums and jumps",
       "declare double[7](3, 4)\ndouble[7](1) = 2\ndouble[7](2) = 3.5\n"
       "double[7](1, 2) = 0.25\ndouble[7](1, 3) = 0.125\nlong[5] = 1\nlong[6] = 2\ndword[6] = 3\n"
       "double[4] = 1\ndouble[4] = double[4] + double[7](long[5], long[6])\n"
       "double[4] = double[4] - double[7](long[5], dword[6])\n"
       "double[4] = double[4] + double[7](long[6], long[30])\n"
       "print double[4], stay\nprint \" \", stay\n"
       "print call:double element_scan(1), stay\nprint \" \", stay\n"
       "print call:double element_scan(2), stay\nprint \" \", stay\n"
       "print call:double element_scan(0), stay\nprint \" \", stay\n"
       "print call:double element_scan(900), stay\nprint \" \", stay\n"
       "print call:double element_scan(-5)\n"
       "long[5] = 107374182\ndouble[4] = double[4] + double[7](long[5], long[6])\n"
       "print double[4]",
       nullptr},
      // Array numbers outside the descriptor table raise as the plain reading
      // does, though the double store holds the bytes such a number would
      // reach through a neighbouring descriptor.
      {"a sum of an element past the array table",
       "declare double[7](3, 4)\ndouble[4] = 1\nlong[5] = 1\nlong[6] = 2\n"
       "double[4] = double[4] + double[101](long[5], long[6])\nprint 1",
       nullptr},
      {"a sum of an element before the array table",
       "declare double[7](3, 4)\ndouble[4] = 1\ndouble[4] = double[4] - double[-1](long[5], "
       "long[6])\n"
       "print 1",
       nullptr},
      {"an element past the array table assigned",
       "declare double[7](3, 4)\nlong[5] = 1\nlong[6] = 2\ndouble[101](long[5], long[6]) = 1\n"
       "print double[7](0, 2)",
       nullptr},
      {"elements assigned in place right after calls and beyond the store",
       "declare double[7](3, 4)\nlong[6] = 1\ndouble[7](long[6], long[90]) = 0.5\n"
       "double[7](long[90], long[6]) = double[7](long[6], long[90]) * 3\n"
       "print double[7](0, 1), stay\nprint \" \", stay\n"
       "print call:double element_after_call(1), stay\nprint \" \", stay\n"
       "print call:double element_after_call(3)",
       nullptr},
      {"results that are lone operands",
       "long[5] = 7\ndouble[3] = 1.25\n"
       "print call:long lone_results(1, 2.5) + call:long lone_results(1, 3.5), stay\n"
       "print \" \", stay\nprint call:long lone_results(2, 0), stay\nprint \" \", stay\n"
       "print call:double lone_results(3, 4), stay\nprint \" \", stay\n"
       "print call:double lone_results(4, 0) + call:double lone_results(5, 0), stay\n"
       "print \" \", stay\nprint call:long lone_results(6, 0)",
       "6 4 4.500000000 8.250000000 0"},
      {"calls whose argument is a parameter and a constant",
       "print call:double step_down(4, -3), stay\nprint \" \", stay\n"
       "print call:double step_down(2.5, 6.5), stay\nprint \" \", stay\n"
       "double[3] = 1\nprint call:double sum_over_call(4)",
       "1 4.500000000 2"},
      {"a jump on an element past the array table",
       "declare double[7](3, 4)\nprint call:double far_element(1)", nullptr},
      {"in-place reads that fall back",
       "print call:double after_calls(1, 2.5), stay\nprint \" \", stay\n"
       "print call:double after_calls(3, 1.5), stay\nprint \" \", stay\n"
       "print call:double after_calls(-2, 2.6)",
       nullptr},
      {"built-ins on texts in a sum",
       "declare str[1]\nstr[1] = \"Pack my box\"\ndouble[5] = 0.5\n"
       "double[5] = double[5] + asc(mid(str[1], long[30] + 1, 3)) + len(left(str[1], long[30])) + "
       "instr(1, str[1], mid(str[1], long[30] + 1, 2)) + asc(mid(ucase(str[1]), long[30], 1))\n"
       "print double[5]",
       "180.500000000"},
      {"built-ins on texts that jumps branch on",
       "declare str[1]\nstr[1] = \"abc\"\njumpz asc(mid(str[1], long[30], 1)) = 98, skip\n"
       "print len(str[1] + str[1]), stay\nskip:\nprint instr(str[1], \"c\", 0)",
       "3"},
      {"texts compared that jumps branch on",
       "declare str[1]\nstr[1] = \"abc\"\njumpz mid(str[1], long[30], 1) = \"a\", skip\n"
       "print ucase(str[1]) < str[1], stay\nskip:\nlong[4] = long[4] + (str[1] <> \"\")\n"
       "print long[4]",
       "-1-1"},
      {"text assignments",
       "declare str[1]\ndeclare str[2]\nstr[1] = \"ab\"\nstr[2] = ucase(str[1]) + str[2]\n"
       "str[2] = str[2] + lcase(str[2])\nstr[1] = mid(str[2] + str[1], 2, 3)\n"
       "str[1] = mid(str[1], 2, 9)\nprint str[2] + \"/\" + str[1]",
       "ABab/ab"},
      {"an error in a built-in's argument",
       "declare str[1]\nlong[4] = len(mid(str[1], 1 / (long[30] - 1), 2))\nprint long[4]", nullptr},
      {"a text that is not there", "long[4] = long[4] + len(str[12])\nprint long[4]", nullptr},
      {"a start beyond a long", "declare str[1]\nlong[4] = instr(3e9 * long[30], str[1], \"\")",
       nullptr},
      {"elements of other types as operands",
       "declare byte[6](3)\nbyte[6](2) = 200\nprint byte[6](long[30] + 1) * 2 + byte[6](2)",
       nullptr},
  };
  // Traced: with str[1] = Pack my box and long[30] = 1, the built-ins sum is 0.5 + asc of ack (97)
  // + len of P (1) + instr of ac (2) + asc of P (80) = 180.5. In the jumping built-ins case, asc
  // of a is 97, not 98, so the jump skips the length and only instr of c, 3, is printed.
  for (const Case& c : cases) {
    // Traced: str[2] becomes AB and then ABab. str[1] becomes mid(ABabab, 2, 3) = Bab and then
    // mid(Bab, 2, 9) = ab, so ABab/ab is printed. A true text comparison counts as -1, so ABC <
    // abc prints -1, and adding str[1] <> "" to long[4] prints -1 again. The byte element case
    // prints 200 * 2 + 200 = 600 on its first turn.
    const std::string source = twice(c.source) + routines;
    expect_same(c.name, tailasm::assemble(source), c.printed);
  }
}

// Images the assembler does not write itself: statements cut short by the
// end of the image, a tag that is the last byte, and jumps into the middle
// of statements that decoded already.
TEST(StatementCache, MalformedImagesMatchThePlainReading) {
  // Raw .byte and .i32 directives add bytes that the assembler's statements would not produce. No
  // image pins its printed output, so only equal runs are demanded.
  const char* sources[] = {
      // A jump back into the operands of the assignment before it.
      ".code\nlong[1] = long[1] + 1\njumpz long[1] > 3, -7\nprint long[1]\nend\n",
      // A jump into the condition's own expression.
      ".code\nlong[1] = 6\nagain:\njumpz long[1] - 1, -12\nprint long[1]\nend\n",
      // A loop step with no loop running, then one whose jump leaves the image.
      ".code\nnext 0\nprint 1\nfor long[1], 1, 3, 1, 5000\nb:\nnext 100000\nprint 2\nend\n",
      // The routine end as the image's last byte, reached by a jump.
      ".code\nlong[1] = 1\njump 1\n.byte 11\n",
      // An assignment whose expression runs past the end.
      ".code\nlong[1] = 1\njump -12\n.byte 1, 3, 1, 0, 2, 3\n",
      // A call whose arguments run past the end, and one to a position outside.
      ".code\ncall 100000()\nprint 1\n.byte 0, 3, 1\n.i32 0\n.byte 3, 2\n",
      // A loop start whose exit runs past the end, and one whose step does.
      ".code\nprint 1\n.byte 0, 7, 1, 3, 1, 0, 2, 3, 1, 0, 0, 0, 11, 2, 3, 2, 0, 0, 0, 11, 2, 3, "
      "1, "
      "0, 0, 0, 11, 0, 0\n",
      ".code\nprint 1\n.byte 0, 7, 1, 3, 1, 0, 2, 3, 1, 0, 0, 0, 11, 2, 3, 2, 0, 0, 0, 11, 2, 3, "
      "1\n",
      // A call followed by a continuation block.
      ".code\ncall 0()\n.byte 33\nprint 1\nend\n",
      // A routine that runs off the image's end within a call's argument, so
      // that its frame stays entered, once through each kind of call.
      ".code\nlong[1] = call:long outer(call:long tail_end(1))\nprint long[1], stay\n"
      "long[1] = call:long outer(call:long tail_end(1) + 1)\nprint long[1], stay\n"
      "call plain_outer(call:long tail_end(1))\nprint long[2]\nend\n"
      "routine outer\n    result param.long[0] + 1\n    endroutine\n"
      "routine plain_outer\n    long[2] = param.long[0]\n    endroutine\n"
      "routine tail_end\n    result 5\n",
  };
  // k names each image by its place in the list, image 0 to image 9, in failure messages.
  int k = 0;
  for (const char* source : sources)
    expect_same("image " + std::to_string(k++), tailasm::assemble(source), nullptr);
}

// The decoder reads the layouts the statement table gives these codes.
TEST(StatementCache, DecodedCodesHaveTheTableLayouts) {
  // general chooses the lookup: find_general_statement for sub-tag codes and find_tag_statement
  // for tag codes. operands is compared verbatim as the table's layout string.
  struct Row {
    uint8_t code;
    bool general;
    const char* mnemonic;
    const char* operands;
  };
  const Row rows[] = {
      {kAssignGlobalTag, false, "set", "ve"},     {kAssignElementTag, false, "seta", "ae"},
      {kRoutineEndTag, false, "endroutine", ""},  {kSetResultTag, false, "result", "e"},
      {kAssignLocalTag, false, "setlocal", "ve"}, {kCallSubTag, true, "call", "*"},
      {kJumpIfZeroSubTag, true, "jumpz", "er"},   {kJumpSubTag, true, "jump", "r"},
      {kNextSubTag, true, "next", "r"},           {kDeclareSubTag, true, "declare", "*"},
      {kForSubTag, true, "for", "Veeer"},
  };
  for (const Row& r : rows) {
    // Tags and sub-tags are looked up in separate tables, so each code is checked only in the
    // table its row names.
    const StatementInfo* row =
        r.general ? find_general_statement(r.code) : find_tag_statement(r.code);
    // ASSERT rather than EXPECT, since the next lines dereference row.
    ASSERT_NE(row, nullptr) << r.mnemonic;
    EXPECT_EQ(row->mnemonic, r.mnemonic);
    EXPECT_EQ(row->operands, r.operands) << r.mnemonic;
  }
}

// A runaway recursion through decoded calls stops at the same depth and the
// same statement either way.
TEST(StatementCache, RecursionStopsAtTheSameStatement) {
  // Both sources recurse with no base case. In the second, the difference is applied only after
  // the inner call returns, so no level ever finishes its result.
  const char* sources[] = {
      ".code\n"
      "call deeper(1)\n"
      "end\n"
      "routine deeper\n"
      "    long[1] = param.long[0]\n"
      "    call deeper(param.long[0] + 1)\n"
      "    endroutine\n"
      "    end\n",
      // A result that applies its sum itself.
      ".code\n"
      "print call:long deeper(1)\n"
      "end\n"
      "routine deeper\n"
      "    result call:long deeper(param.long[0] + 1) - param.long[0]\n"
      "    endroutine\n"
      "    end\n",
  };
  // Each source is handed whole to testing::expect_same_stack_overflow, which runs it and compares
  // the two readings.
  for (const char* source : sources) testing::expect_same_stack_overflow(source);
}

// The same when the first statement of each level is the deepest and reads
// its operands in place, entered from a statement and from an expression so
// that the limit falls once inside it and once outside.
TEST(StatementCache, InPlaceReadsReachTheNestingLimitAlike) {
  // Candidate first statements for deeper. The label never follows the recursion, so a jumpz that
  // took its jump would end the descent. long[5] and long[6] are never assigned in these programs,
  // and the element reads use the double[7](3) array declared at the start.
  const char* firsts[] = {
      "jumpz param.long[0] > 0, never",
      "jumpz local.long[0] >= local.long[1], never",
      "jumpz double[7](local.long[0]) >= local.double[0], never",
      "double[1] = double[1] + double[7](long[5], long[6])",
      "local.long[0] = local.long[0] + 1",
      "double[7](local.long[0]) = 1",
      "double[7](long[5], long[6]) = 1",
      "long[9] = call:long lone_result(param.long[0])",
  };
  // The recursion itself, also through a result that applies its difference itself.
  const char* recursions[] = {"call:long deeper(param.long[0] + 1)",
                              "call:long deeper(param.long[0] + 1) - param.long[0]"};
  // Two recursions, eight first statements and two entries make 32 programs.
  for (const char* recursion : recursions) {
    for (const char* first : firsts) {
      // Enters deeper once from a call statement and once from within a print's expression.
      for (const char* entry : {"call deeper(1)", "print call:long deeper(1)"}) {
        SCOPED_TRACE(std::string(first) + " / " + entry + " / " + recursion);
        // Builds the program: main declares the array and enters deeper. deeper declares the three
        // locals its first statements read, and lone_result serves the call in the last first
        // statement.
        testing::expect_same_stack_overflow(
            std::string(".code\ndeclare double[7](3)\n") + entry +
            "\nend\nroutine deeper\n    declare long[0]\n    declare long[1]\n"
            "    declare double[0]\n    " +
            first + "\n    result " + recursion +
            "\nnever:\n    endroutine\nroutine lone_result\n    result param.long[0]\n"
            "    endroutine\n    end\n");
      }
    }
  }
}

}  // namespace
}  // namespace tailrun
