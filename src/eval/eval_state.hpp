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
  // A string slot that refers to a variable (eval/text_views.hpp) holds the
  // variable's text followed by str[i]; otherwise str[i] alone. A variable
  // pushed alone leaves str[i] empty; concatenating to it appends to str[i],
  // so that s + x copies nothing of s.
  std::array<const std::string*, kEvalStackCapacity> ref{};
  int nc = 0;  // numbers pushed
  int sc = 0;  // strings pushed
  ResultKind mode = ResultKind::String;
  int level = 0;        // this state's nesting level in the runtime's pool
  bool listed = false;  // in the runtime's list of states that may refer to variables
  // The string variable that an assignment evaluates this for: a result that
  // starts with it is appended to it (evaluate_append).
  const std::string* target = nullptr;
  // The evaluation's two outputs, for the functions that fill both (read data
  // item, line input); the end of the evaluation then writes only the one of
  // the result kind.
  double* number_out = nullptr;
  std::string* text_out = nullptr;

  void push_number(double v);
  void push_string(std::string_view v);
  std::string& push_string_slot();  // pushes an empty-or-stale slot for the caller to fill
  // Enters the state in the runtime's list of those that refer to variables.
  void list_in(Runtime& rt);
  // Pushes string variable `text` as a reference to it.
  void push_variable(Runtime& rt, const std::string& text);
  void apply_char_at();

  // The text of slot i; reading a slot that refers to a variable and has more
  // after it first makes it a copy of its own.
  std::string_view text(int i) {
    if (ref[i] == nullptr) return str[i];
    if (str[i].empty()) return *ref[i];
    return own(i);
  }
  // Slot i as a string of its own, copying the variable it refers to.
  std::string& own(int i) {
    if (ref[i] != nullptr) {
      str[i].insert(0, *ref[i]);
      ref[i] = nullptr;
    }
    return str[i];
  }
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
