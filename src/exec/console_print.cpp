// The print statements: one value per statement to the console, a screen
// page or the printer, and the raw output. Console output is flushed item by
// item.
#include "base/numeric.hpp"
#include "eval/evaluator.hpp"
#include "eval/format/number_format.hpp"
#include "exec/handlers.hpp"
#include "exec/printer_output.hpp"
#include "os/os.hpp"

namespace tailrun {

namespace {

constexpr size_t kRawOutputLimit = 32768;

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
  if (evaluate(rt, number, text) == ResultKind::Number) return number_form(number, rt.format);
  return text;
}

bool ends_line(Runtime& rt) { return rt.code.u8() != kNewlineStay; }

// The value and its line end, on the console.
Flow print_to_console(Runtime& rt) {
  std::string text = value_text(rt, print_text);
  if (ends_line(rt)) text += "\r\n";
  console_write(rt, text);
  return Flow::Next;
}

// Writes the value into a page at the logical cursor, which moves past it; a
// line end moves the cursor to the start of the next row.
Flow print_to_page(Runtime& rt, int page) {
  const std::string text = value_text(rt, raw_output_text);
  ConsoleState& console = rt.console;
  const int64_t start = int64_t{console.row} * kPageWidth + console.column;
  console.pages.write_text(page, start, text, console.text_attribute);
  console.column = static_cast<uint16_t>(console.column + text.size());
  if (ends_line(rt)) {
    console.column = 0;
    ++console.row;
  }
  return Flow::Next;
}

}  // namespace

Flow stmt_print(Runtime& rt) { return print_to_console(rt); }

// The page number is taken as a byte; numbers above 7 mean the console.
Flow stmt_page_print(Runtime& rt) {
  const auto page = static_cast<uint8_t>(eval_trunc(rt));
  if (page == 0 || page >= kPageCount) return print_to_console(rt);
  return print_to_page(rt, page);
}

// The channel opens before the value is evaluated; the value's own routine
// calls may close it again, so it is looked up once more for the writing.
Flow stmt_printer_print(Runtime& rt) {
  printer_channel(rt);
  std::string text = value_text(rt, print_text);
  if (ends_line(rt)) text += "\r\n";
  printer_channel(rt).write(text);
  return Flow::Next;
}

Flow stmt_printer_close(Runtime& rt) {
  close_printer(rt);
  return Flow::Next;
}

Flow stmt_write(Runtime& rt) {
  std::string text = value_text(rt, raw_output_text);
  if (text.size() > kRawOutputLimit) text.resize(kRawOutputLimit);
  console_write(rt, text);
  if (ends_line(rt)) console_write(rt, "\n");
  return Flow::Next;
}

}  // namespace tailrun
