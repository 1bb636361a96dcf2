// The statements that change process settings: an environment variable, the
// decimal separator and an entry of the command-line list.
#include <new>

#include "base/numeric.hpp"
#include "eval/evaluator.hpp"
#include "exec/handlers.hpp"
#include "image/outside_access.hpp"
#include "os/system.hpp"

namespace tailrun {

// name=value, split at the first equals sign or, without one, at the first
// space. A text with neither has an empty name, which the system refuses.
Flow stmt_set_environment(Runtime& rt) {
  const std::string text = eval_text(rt);
  size_t split = text.find('=');
  if (split == std::string::npos) split = text.find(' ');
  require_outside_access(rt, "environment variable");
  if (split != std::string::npos)
    os::set_environment_variable(text.substr(0, split), text.substr(split + 1));
  return Flow::Next;
}

// A text gives its first character (an empty one changes nothing), a number
// the character of its code.
Flow stmt_decimal_separator(Runtime& rt) {
  double number = 0;
  std::string text;
  if (evaluate(rt, number, text) == ResultKind::Number)
    rt.format.decimal_separator = static_cast<char>(trunc32(number) & 255);
  else if (!text.empty())
    rt.format.decimal_separator = text[0];
  return Flow::Next;
}

// Entry n of the command-line list becomes the text; empty entries fill the
// gap when the list is shorter. Negative entries do not exist.
Flow stmt_set_argument(Runtime& rt) {
  const int32_t n = eval_trunc(rt);
  std::string text = eval_text(rt);
  if (n < 0) return Flow::Next;
  std::vector<std::string>& list = rt.command_line;
  const auto index = static_cast<size_t>(n);
  if (index >= list.max_size()) throw std::bad_alloc();
  if (index >= list.size()) list.resize(index + 1);
  list[index] = std::move(text);
  return Flow::Next;
}

}  // namespace tailrun
