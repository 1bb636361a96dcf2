// The print statements of the console: one value per statement, flushed at once.
#include "eval/evaluator.hpp"
#include "eval/format/number_format.hpp"
#include "exec/handlers.hpp"
#include "os/os.hpp"

namespace tailrun {

namespace {

void console_write(Runtime& rt, std::string_view bytes) {
  if (rt.out != nullptr)
    rt.out->write(bytes);
  else
    os::write_stdout(bytes);
}

// Evaluates the value operand and renders it with `number_form` when numeric.
template <typename NumberForm>
std::string value_text(Runtime& rt, NumberForm number_form) {
  double number = 0;
  std::string text;
  if (evaluate(rt, number, text) == ResultKind::Number) return number_form(rt, number);
  return text;
}

}  // namespace

Flow stmt_print(Runtime& rt) {
  std::string text = value_text(rt, [](Runtime& r, double x) { return print_text(x, r.format); });
  if (rt.code.u8() != kNewlineStay) text += "\r\n";
  console_write(rt, text);
  return Flow::Next;
}

Flow stmt_write(Runtime& rt) {
  std::string text = value_text(rt, [](Runtime& r, double x) { return raw_output_text(x, r.format); });
  if (text.size() > 32768) text.resize(32768);
  console_write(rt, text);
  if (rt.code.u8() != kNewlineStay) console_write(rt, "\n");
  return Flow::Next;
}

}  // namespace tailrun
