// The expression evaluator: reads one postfix expression from the code stream,
// up to its end tag 11, and yields a number or a string.
#pragma once

#include <string>

#include "runtime/runtime.hpp"
#include "store/value.hpp"

namespace tailrun {

enum class ResultKind : uint8_t { Number = 0, String = 1 };

// Evaluates one expression at the code stream's position. Sets `text` to empty
// and `number` to 0 on entry, then writes only the output of the result kind.
ResultKind evaluate(Runtime& rt, double& number, std::string& text);

// Shorthands for operands that want one kind: the numeric output (0 for a string
// result) or the string output ("" for a numeric result).
double eval_number(Runtime& rt);
std::string eval_text(Runtime& rt);

// The result as a Value: the number or the text, by the result kind.
Value eval_value(Runtime& rt);

// Evaluates and converts toward zero / to nearest even into a signed 32-bit value.
int32_t eval_trunc(Runtime& rt);
int32_t eval_round(Runtime& rt);

}  // namespace tailrun
