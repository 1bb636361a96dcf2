// The step budget of debug and fuzz builds: every statement and every
// expression token costs one step, and long loops inside the runtime's own
// code charge theirs in proportion to their work, so that a harness can run
// any image and know it ends. In release builds the budget does not exist and
// counting costs nothing.
#pragma once

#include <cstdint>

#include "runtime/runtime.hpp"

namespace tailrun {

// Ends the run when the budget is spent. Deliberately not a RuntimeError, so
// that nothing that catches the program's errors swallows it; and since the
// budget stays spent, the next step raises it again anyway.
struct StepBudgetReached {};

inline void count_steps([[maybe_unused]] Runtime& rt, [[maybe_unused]] int64_t steps = 1) {
#ifdef TAILRUN_STEP_BUDGET
  rt.steps_left -= steps;
  if (rt.steps_left < 0) throw StepBudgetReached{};
#endif
}

}  // namespace tailrun
