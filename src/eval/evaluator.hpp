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

// Evaluates the right-hand side of an assignment to string variable `target`
// (null when it does not exist yet). When the text is the target's own text
// followed by more, and nothing ran meanwhile that could change a variable,
// `text` receives only the part after it and `appended` is set: the caller
// appends it to the variable instead of replacing the variable's text.
ResultKind evaluate_append(Runtime& rt, double& number, std::string& text,
                           const std::string* target, bool& appended);

// Evaluates one expression whose text is read, not kept: a result that is a
// string variable alone is given as that variable (`variable` set, `buffer`
// empty), without a copy; any other result is in `buffer`. The variable may
// change as soon as anything else runs (eval/text_views.hpp).
ResultKind evaluate_view(Runtime& rt, double& number, std::string& buffer,
                         const std::string*& variable);

// An expression that is one string variable, global or local, and its end:
// read as its evaluation reads it (the nesting test, one step, the store's
// index error) but without an evaluation stack. Gives the variable, with the
// stream past the end; or null, with the stream where it was, for any other
// expression.
const std::string* lone_string_variable(Runtime& rt);

// To be called before code starts that could change or move a string
// variable: a routine, a library call, an object member. Every evaluation
// stack slot and built-in argument that refers to a variable gets a copy of
// its own, and assignments being evaluated forget their target (a variable
// may have moved to where it was).
void detach_text_views_now(Runtime& rt);
inline void detach_text_views(Runtime& rt) {
  if (rt.text_views.pending) detach_text_views_now(rt);
}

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
