// The state of one evaluation: the number and string stacks and the result
// mode. Operand tokens push onto them, operators combine their top entries.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "base/error.hpp"
#include "eval/evaluator.hpp"
#include "eval/fast_ops.hpp"

namespace tailrun {

struct EvalState {
  // Arrays with checked indexing in checked builds: an overrun would otherwise
  // stay inside the object, where the address checks do not look.
  std::array<double, kEvalStackCapacity> num;
  std::array<std::string, kEvalStackCapacity> str;
  int nc = 0;  // numbers pushed
  int sc = 0;  // strings pushed
  ResultKind mode = ResultKind::String;
  // The evaluation's two outputs, for the functions that fill both (read data
  // item, line input); the end of the evaluation then writes only the one of
  // the result kind.
  double* number_out = nullptr;
  std::string* text_out = nullptr;

  void push_number(double v);
  void push_string(std::string_view v);
  std::string& push_string_slot();  // pushes an empty-or-stale slot for the caller to fill
  void apply_char_at();
};

// Applies numeric operator `op` (50 to 75) to the top of the number stack.
void apply_numeric_operator(Runtime& rt, EvalState& s, uint8_t op);

// Counts nested executor and evaluator activations so that runaway recursion
// in a program stops with an error before the machine stack runs out.
class NestingGuard {
 public:
  static constexpr int kLimit = 20000;
  explicit NestingGuard(Runtime& rt) : rt_(rt) {
    if (++rt_.nesting > kLimit) {
      --rt_.nesting;
      raise("Stack overflow");
    }
  }
  ~NestingGuard() { --rt_.nesting; }

 private:
  Runtime& rt_;
};

}  // namespace tailrun
