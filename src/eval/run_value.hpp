// The value of a compiled expression run (eval/expression_tree.hpp).
#pragma once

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

}  // namespace tailrun
