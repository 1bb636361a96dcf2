// The console statements of colours, the cursor, clearing, the title and the
// modifier-key mode.
#include "base/numeric.hpp"
#include "eval/evaluator.hpp"
#include "eval/tokens.hpp"
#include "exec/console_access.hpp"
#include "exec/handlers.hpp"

namespace tailrun {

namespace {

constexpr uint8_t kSizeWithoutColumn = 2;  // cursor statement: row, then size only
constexpr int kHiddenCursorSize = 100;

bool operand_present(Runtime& rt) { return rt.code.u8() != kEndTag; }

void apply_attribute(Runtime& rt) { console_device(rt).set_attribute(rt.console.text_attribute); }

void set_foreground(Runtime& rt, int32_t colour) {
  uint16_t& a = rt.console.text_attribute;
  a = static_cast<uint16_t>((colour & 15) | (a & 240));
  apply_attribute(rt);
}

void set_background(Runtime& rt, int32_t colour) {
  uint16_t& a = rt.console.text_attribute;
  a = static_cast<uint16_t>((colour & 255) * 16 | (a & 15));
  apply_attribute(rt);
}

// A cursor position operand: truncated and taken as a byte, 1-based.
int position_operand(Runtime& rt) { return static_cast<uint8_t>(eval_trunc(rt)); }

// Without a console the logical cursor stands for the console's.
int current_column(Runtime& rt) {
  return console_cursor_column(rt).value_or(rt.console.column + 1);
}

int current_row(Runtime& rt) { return console_cursor_row(rt).value_or(rt.console.row + 1); }

// Moves the logical cursor and the console's to 1-based (column, row).
void move_cursor(Runtime& rt, int column, int row) {
  rt.console.column = static_cast<uint16_t>(column - 1);
  rt.console.row = static_cast<uint16_t>(row - 1);
  console_device(rt).set_cursor_position(column - 1, row - 1);
}

// A size of 1 or more shows the cursor with that size; 0 or less hides it.
void set_cursor_size(Runtime& rt, int32_t size) {
  if (size >= 1)
    console_device(rt).set_cursor_shape(size, true);
  else
    console_device(rt).set_cursor_shape(kHiddenCursorSize, false);
}

void optional_cursor_size(Runtime& rt) {
  if (operand_present(rt)) set_cursor_size(rt, eval_trunc(rt));
}

// Cursor forms with the row first: row; row, size; row, column [, size].
void cursor_from_row(Runtime& rt) {
  const int row = position_operand(rt);
  const uint8_t next = rt.code.u8();
  if (next == kEndTag || next == kSizeWithoutColumn) {
    move_cursor(rt, current_column(rt), row);
    if (next == kSizeWithoutColumn) set_cursor_size(rt, eval_trunc(rt));
    return;
  }
  move_cursor(rt, position_operand(rt), row);
  optional_cursor_size(rt);
}

// Cursor forms without a row: size only; column [, size].
void cursor_without_row(Runtime& rt) {
  if (!operand_present(rt)) {
    set_cursor_size(rt, eval_trunc(rt));
    return;
  }
  const int column = position_operand(rt);
  move_cursor(rt, column, current_row(rt));
  optional_cursor_size(rt);
}

}  // namespace

// Foreground then background, each announced by a presence byte; without a
// foreground the background follows at once.
Flow stmt_color(Runtime& rt) {
  if (operand_present(rt)) {
    set_foreground(rt, eval_trunc(rt));
    if (!operand_present(rt)) return Flow::Next;
  }
  set_background(rt, eval_trunc(rt));
  return Flow::Next;
}

Flow stmt_cursor(Runtime& rt) {
  if (operand_present(rt))
    cursor_from_row(rt);
  else
    cursor_without_row(rt);
  return Flow::Next;
}

Flow stmt_clear_screen(Runtime& rt) {
  console_device(rt).clear(rt.console.text_attribute);
  return Flow::Next;
}

Flow stmt_console_title(Runtime& rt) {
  console_device(rt).set_title(eval_text(rt));
  return Flow::Next;
}

Flow stmt_modifier_keys(Runtime& rt) {
  rt.console.modifier_keys = rt.code.u8();
  return Flow::Next;
}

}  // namespace tailrun
