// The value of a compiled expression run (eval/expression_tree.hpp).
#pragma once

#include "calls/frames.hpp"
#include "eval/eval_state.hpp"
#include "eval/expression_tree.hpp"
#include "image/step_budget.hpp"
#include "runtime/runtime.hpp"

namespace tailrun {

// Most roots nest one evaluation and count their steps first (those have
// op_count set): that happens here, inline, before the tree's top node runs.
[[gnu::always_inline]] inline double evaluate_run(Runtime& rt, const ExprNode* root) {
  if (root->op_count == 0) return root->fn(rt, *root);
  NestingGuard guard(rt);
  count_steps(rt, root->op_count);
  return root->a->fn(rt, *root->a);
}

// A user function whose arguments are in the next frame's slots, as the plain
// reading calls it: the routine runs with the stream after the arguments, its
// result is taken and the outer function's pending result restored.
inline double function_result(Runtime& rt, int64_t after, int64_t entry) {
  Frames& f = rt.frames;
  const double saved_number = f.result_number;
  rt.code.set_position(after);
  call_routine(rt, entry);
  const double result = f.result_number;
  f.result_number = saved_number;
  return result;
}

}  // namespace tailrun
