// Pure expression runs compiled to trees of nodes. Each node carries the
// function that gives its value, chosen once for its operator or operand
// kind, so evaluating a run is a few direct calls instead of a loop over
// its tokens. A tree evaluates its operands left to right and applies each
// operator when both are known: the order in which the tokens apply them,
// so values, errors and calls happen exactly as reading the tokens does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "base/register_call.hpp"
#include "eval/fast_ops.hpp"
#include "store/var_type.hpp"

namespace tailrun {

struct Runtime;
struct ExprNode;
struct BuiltinArgs;

using NodeFn = double(TAILRUN_REGCALL*)(Runtime& rt, const ExprNode& n);

// Lone operands that an operator with a constant on the right, or a
// conditional jump, reads itself (eval/run_value.hpp's leaf_value) rather
// than through the operand's function. Elements of double arrays are read in
// place too: by conditional jumps, one whose one subscript is a lone local
// long (LocalLongElement); by sums into global doubles, one whose two
// subscripts are lone global longs (GlobalLongsElement). Such an element's
// array number is within the descriptor table, and its node holds its
// subscripts' byte positions.
enum class Leaf : uint8_t {
  None,
  GlobalLong,
  GlobalDouble,
  LocalLong,
  LocalDouble,
  Parameter,
  LocalLongElement,
  GlobalLongsElement
};

struct ExprNode {
  NodeFn fn = nullptr;
  const ExprNode* a = nullptr;            // the left operand, or the run under a guard
  const ExprNode* b = nullptr;            // the right operand
  const ExprNode* const* list = nullptr;  // an element's subscripts, a call's arguments
  double value = 0;                       // a constant, or a right operand that is one
  int64_t position = 0;                   // a variable's byte position, or a call's entry
  size_t offset = 0;                      // a variable's byte position, which is never negative
  int64_t after = 0;                      // where a call's arguments end
  uint32_t run = 0;                       // the run a stack-evaluated root stands for
  uint16_t op_count = 0;                  // the steps a run's root counts
  uint8_t code = 0;                       // VarType, parameter type or operator
  uint8_t count = 0;                      // subscripts or arguments
  int16_t index = 0;                      // variable or array number, or parameter slot
  int32_t whole = 0;                      // a right operand that is a whole constant, as one
  uint32_t subscript_offset[2] = {0, 0};  // an element's lone long subscripts' byte positions
  const BuiltinArgs* args = nullptr;      // a built-in call's arguments (eval/text_tree.hpp)
};

// The operator at the top of a run when it is one of those with functions
// of their own (arithmetic and comparisons), for statements that apply it
// themselves; null for any other run. Its left operand is `a`; its right one
// is `b`, or `value` when `right_constant`.
const ExprNode* top_operator(const ExprNode* root, bool& right_constant);

// What kind of lone operand node `n` is (never an element).
Leaf leaf_of(const ExprNode* n);

// What kind of lone operand the run whose root is `root` is; None for runs
// of anything else.
Leaf lone_run_leaf(const ExprNode* root);

// Which of the elements read in place node `n` is; None for any other node.
Leaf element_leaf_of(const ExprNode* n);

// Whether an element of array `number` whose subscripts (lone long or dword
// variables) are `subscripts` can be reached in place: the number is within
// the descriptor table and every subscript is a long.
bool reachable_in_place(int32_t number, const ExprNode* const* subscripts, int count);

// Whether node `n` reads the double, long or dword variable at `position`
// (a local one when `local`) as a lone operand.
bool reads_variable(const ExprNode* n, bool local, VarType t, int64_t position);

// Whether `root` is the run of a lone long or dword variable, a local one
// when `local` says so (eval/run_value.hpp reads it as an integer).
bool is_lone_long(const ExprNode* root, bool& local);

// Whether evaluating `n` can run no routine, so nothing it does can change
// a variable.
bool calls_nothing(const ExprNode* n);

// The trees of the runs of one ExpressionCache. Nodes never move once made,
// so a tree stays valid while evaluating it decodes more runs.
class ExpressionTrees {
 public:
  void clear() {
    nodes_.clear();
    lists_.clear();
  }

  // The root of pure run `run` (its number is `run`), whose ops are given;
  // `operand_root(k)` gives the root of operand run k of an element or call.
  // Runs too deep for a tree are evaluated on the cache's stack.
  template <typename OperandRoot>
  const ExprNode* build(uint32_t run, const FastRun& r, const FastOp* ops,
                        OperandRoot operand_root);

 private:
  ExprNode& make() { return nodes_.emplace_back(); }
  const ExprNode* operand(const FastOp& op, const ExprNode* const* list);
  const ExprNode* op_node(uint8_t code, const ExprNode* l, const ExprNode* r);
  const ExprNode* unary_node(uint8_t code, const ExprNode* operand);
  const ExprNode* root(uint32_t run, const FastRun& r, const ExprNode* tree);
  const ExprNode* stack_root(uint32_t run);

  std::deque<ExprNode> nodes_;
  std::vector<std::unique_ptr<const ExprNode*[]>> lists_;
};

// A tree's nesting is bounded: deeper runs stay on the stack machine.
inline constexpr int kMaxTreeDepth = 24;

template <typename OperandRoot>
const ExprNode* ExpressionTrees::build(uint32_t run, const FastRun& r, const FastOp* ops,
                                       OperandRoot operand_root) {
  const ExprNode* stack[kEvalStackCapacity];
  int depth[kEvalStackCapacity];
  int n = 0;
  for (uint32_t i = 0; i < r.op_count; ++i) {
    const FastOp& op = ops[i];
    if (op.kind != FastOpKind::Operator) {
      const ExprNode* const* list = nullptr;
      if (op.kind == FastOpKind::Element || op.kind == FastOpKind::Call) {
        auto& l = lists_.emplace_back(std::make_unique<const ExprNode*[]>(op.operands + 1u));
        for (int k = 0; k < op.operands; ++k) l[k] = operand_root(op.first + k);
        list = l.get();
      }
      stack[n] = operand(op, list);
      depth[n++] = 1;
    } else if (op.code == 53 || op.code == 73) {
      stack[n - 1] = unary_node(op.code, stack[n - 1]);
      if (++depth[n - 1] > kMaxTreeDepth) return stack_root(run);
    } else {
      --n;
      stack[n - 1] = op_node(op.code, stack[n - 1], stack[n]);
      depth[n - 1] = 1 + (depth[n - 1] > depth[n] ? depth[n - 1] : depth[n]);
      if (depth[n - 1] > kMaxTreeDepth) return stack_root(run);
    }
  }
  // Values left beside the result are still evaluated by the stack machine.
  if (n != 1) return stack_root(run);
  return root(run, r, stack[0]);
}

}  // namespace tailrun
