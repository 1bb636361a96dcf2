// Argument readers shared by the built-in functions: each evaluates the next
// sub-expression at the code stream's position.
#pragma once

#include <string>

#include "eval/evaluator.hpp"

namespace tailrun {

// An argument of either kind, as the expression delivered it.
struct ArgValue {
  ResultKind kind = ResultKind::Number;
  double number = 0;
  std::string text;

  bool is_string() const { return kind == ResultKind::String; }
};

inline ArgValue eval_arg(Runtime& rt) {
  ArgValue v;
  v.kind = evaluate(rt, v.number, v.text);
  return v;
}

}  // namespace tailrun
