// The print statements of the console: one value per statement, flushed at once.
#include <cmath>
#include <cstdio>

#include "eval/evaluator.hpp"
#include "exec/handlers.hpp"
#include "os/os.hpp"

namespace tailrun {

namespace {

// Integral numbers as decimal integers, others in fixed notation with nine
// decimals; integral values outside 32 bits with one decimal in 16 columns.
std::string print_text(double x, char separator) {
  char buffer[400];
  if (std::trunc(x) == x && std::fabs(x) < 2147483648.0)
    std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(x));
  else if (std::trunc(x) == x)
    std::snprintf(buffer, sizeof buffer, "%16.1f", x);
  else
    std::snprintf(buffer, sizeof buffer, "%9.9f", x);
  std::string text = buffer;
  for (char& ch : text)
    if (ch == '.') ch = separator;
  return text;
}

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
  std::string text = value_text(rt, [](Runtime& r, double x) { return print_text(x, r.decimal_separator); });
  if (rt.code.u8() != kNewlineStay) text += "\r\n";
  console_write(rt, text);
  return Flow::Next;
}

Flow stmt_write(Runtime& rt) {
  std::string text = value_text(rt, [](Runtime& r, double x) { return print_text(x, r.decimal_separator); });
  if (text.size() > 32768) text.resize(32768);
  console_write(rt, text);
  if (rt.code.u8() != kNewlineStay) console_write(rt, "\n");
  return Flow::Next;
}

}  // namespace tailrun
