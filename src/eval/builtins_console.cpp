// The console functions: keys and input, the cursor, cells of the console and
// of the screen pages, the standard handles, and starting a program.
#include <algorithm>

#include "base/numeric.hpp"
#include "eval/builtin_fns.hpp"
#include "eval/format/number_reading.hpp"
#include "exec/console_access.hpp"
#include "exec/key_reading.hpp"
#include "image/outside_access.hpp"
#include "os/console.hpp"
#include "os/system.hpp"

namespace tailrun {

namespace {

constexpr size_t kInputBytesLimit = 32768;

}  // namespace

void fn_inkey(Runtime& rt, EvalState& s) { s.push_string(key_text(read_key_code(rt))); }

// The line is the value; its number, when it reads as one, also goes to the
// number output for a numeric assignment.
void fn_lineinput(Runtime& rt, EvalState& s) {
  std::string line;
  os::read_stdin_line(line);
  if (const std::optional<double> n = try_number_from_text(line, rt.format.decimal_separator))
    *s.number_out = *n;
  s.push_string(line);
}

// Up to n bytes as one read delivers them, cut at the first zero byte.
void fn_inputbytes(Runtime& rt, EvalState& s) {
  const int32_t n = eval_round(rt);
  std::string bytes;
  if (n > 0)
    bytes = os::read_stdin_bytes(std::min(static_cast<size_t>(n), kInputBytesLimit)).value_or("");
  bytes.resize(std::min(bytes.size(), bytes.find('\0')));
  s.push_string(bytes);
}

// The argument is evaluated and not used. 0 without a console.
void fn_cursorcol(Runtime& rt, EvalState& s) {
  eval_number(rt);
  s.push_number(console_cursor_column(rt).value_or(0));
}

void fn_cursorrow(Runtime& rt, EvalState& s) { s.push_number(console_cursor_row(rt).value_or(0)); }

void fn_screencell(Runtime& rt, EvalState& s) { s.push_number(peek_screen(rt, 0, eval_trunc(rt))); }

void fn_pagecell(Runtime& rt, EvalState& s) {
  const std::optional<int> page = page_number(eval_round(rt));
  const int32_t offset = eval_round(rt);
  s.push_number(page ? peek_screen(rt, *page, offset) : 0);
}

// The character (what = 0) or the attribute of the console cell at 1-based
// (row, column); 0 where there is no such cell.
void fn_cellat(Runtime& rt, EvalState& s) {
  const int32_t row = eval_trunc(rt);
  const int32_t column = eval_trunc(rt);
  const int32_t what = eval_trunc(rt);
  std::optional<os::CharCell> cell;
  if (row >= 1 && column >= 1) cell = read_console_cell(rt, column - 1, row - 1);
  s.push_number(cell ? cell_part(*cell, what != 0) : 0);
}

void fn_stdinhandle(Runtime&, EvalState& s) { s.push_number(os::standard_input_handle()); }
void fn_stdouthandle(Runtime&, EvalState& s) { s.push_number(os::standard_output_handle()); }
void fn_isconsole(Runtime&, EvalState& s) { s.push_number(1); }
void fn_pagewidth(Runtime&, EvalState& s) { s.push_number(kPageWidth); }
void fn_pageheight(Runtime&, EvalState& s) { s.push_number(kPageHeight); }

// The new process's handle, or 0 when the program could not start.
void fn_startprogram(Runtime& rt, EvalState& s) {
  const std::string command = eval_text(rt);
  const int32_t show = eval_trunc(rt);
  require_outside_access(rt, "start program");
  s.push_number(os::start_program(command, show));
}

}  // namespace tailrun
