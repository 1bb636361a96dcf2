// Pre-decoded runs of expression tokens. The code stream never changes once
// loaded, so the tokens at a position always decode the same way: the first
// evaluation that reaches a position decodes the run of simple numeric tokens
// that starts there (numeric constants, variables, locals, parameters, array
// elements and user function calls whose operands are such runs themselves,
// and the numeric operators) and later evaluations replay it without reading
// the stream again. Replaying a run does exactly what reading its tokens does;
// every other token is read the plain way.
//
// A run that is a whole expression, with every operator finding its operands,
// is pure: it is compiled to a tree (eval/expression_tree.hpp) and evaluated
// without the evaluator's string machinery.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "eval/expression_tree.hpp"
#include "eval/fast_ops.hpp"
#include "eval/text_tree.hpp"

namespace tailrun {

struct Runtime;
struct EvalState;

class ExpressionCache {
 public:
  // Off, every token is read the plain way (tests compare the two).
  void set_enabled(bool on) {
    enabled_ = on;
    clear();
  }
  bool enabled() const { return enabled_; }

  // Forgets everything decoded: the image's bytes are about to change.
  void clear();

  // The run that starts at `position`, decoded on first use; null outside
  // the image or when the cache is off. A run of no ops says the token there
  // is read the plain way.
  const FastRun* run_at(Runtime& rt, int64_t position) {
    if (static_cast<uint64_t>(position) < run_index_.size()) {
      const uint32_t i = run_index_[static_cast<size_t>(position)];
      if (i != 0) return &runs_[i - 1];
    }
    const uint32_t i = run_index_at(rt, position);
    return i == 0 ? nullptr : &runs_[i - 1];
  }

  // Pure runs by number, for the decoded statements that hold them: the
  // number of the pure run that is the whole expression at `position`
  // (0 when there is none), where it ends, and its value as evaluating the
  // expression there gives it.
  uint32_t pure_run_id(Runtime& rt, int64_t position) {
    const uint32_t i = run_index_at(rt, position);
    return i != 0 && runs_[i - 1].pure ? i : 0;
  }
  int64_t run_end(uint32_t id) const { return runs_[id - 1].end; }
  // The compiled form of a pure run; it stays where it is while more runs
  // are decoded.
  const ExprNode* pure_tree(uint32_t id) const { return runs_[id - 1].tree; }

  // Replays a run's ops onto the evaluation stacks. Texts compared among
  // the numbers that would not fit on the text stack above the texts there
  // are left to the plain reading, which raises the stack's error where it
  // fills: gives the position of their first token, with the steps of the
  // ops not replayed given back; -1 when every op was replayed.
  int64_t replay(Runtime& rt, EvalState& s, const FastRun& run);

  // The value of a pure run, on a stack of its own.
  double evaluate_pure(Runtime& rt, const FastRun& run);
  double evaluate_pure(Runtime& rt, uint32_t id) {
    const FastRun run = runs_[id - 1];  // a call inside may move the runs
    return evaluate_pure(rt, run);
  }
  // The value of a pure run through its compiled form.
  static double run_value(Runtime& rt, const FastRun& run);

  // The text expression at `position` when it compiles whole, and where it
  // ends; null otherwise.
  const TextNode* text_at(Runtime& rt, int64_t position, int64_t& end) {
    const FastRun* run = run_at(rt, position);
    if (run == nullptr || run->text == nullptr) return nullptr;
    end = run->text_end;
    return run->text;
  }

  // The compiled form of the pure run at `position` when it calls nothing,
  // and where it ends; null otherwise. Compiled built-in calls take their
  // numeric arguments from here.
  const ExprNode* number_root(Runtime& rt, int64_t position, int64_t& end);

 private:
  uint32_t run_index_at(Runtime& rt, int64_t position);
  FastRun decode(Runtime& rt, int64_t position);
  bool decode_operand_runs(Runtime& rt, int64_t& position, int count,
                           std::vector<uint32_t>& operand_runs);
  [[gnu::always_inline]] double operand(Runtime& rt, const FastOp& op);
  double element_value(Runtime& rt, const FastOp& op);
  double call_value(Runtime& rt, const FastOp& op);

  bool enabled_ = true;
  int decode_depth_ = 0;             // operands being decoded inside one another
  std::vector<uint32_t> run_index_;  // per image position: 1 + index into runs_, 0 when not decoded
  std::vector<FastRun> runs_;
  std::vector<FastOp> ops_;
  std::vector<uint32_t> operand_runs_;  // indexes into runs_
  ExpressionTrees trees_;
  TextTrees texts_;
};

}  // namespace tailrun
