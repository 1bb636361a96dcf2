/*
 * Routes screen reads and writes either to the visible console, through console_device, or to an
 * in-memory page in rt.console.pages. screen_offset decodes an offset into a cell, a column, a row
 * and whether the attribute or the character part is meant. Page 0 is reached one cell at a time
 * on the console; every other page goes to the page store. The cursor queries turn the console's
 * 0-based position into a 1-based one.
 */
#include "exec/console_access.hpp"

namespace tailrun {

os::Console& console_device(Runtime& rt) {
  // A device put in place takes precedence; otherwise output redirected through rt.out selects the
  // detached console.
  if (rt.console.device != nullptr) return *rt.console.device;
  return rt.out != nullptr ? os::detached_console() : os::system_console();
}

std::optional<os::CharCell> read_console_cell(Runtime& rt, int x, int y) {
  os::CharCell cell;
  if (!console_device(rt).read_cells(x, y, 1, 1, &cell)) return std::nullopt;
  return cell;
}

int32_t peek_screen(Runtime& rt, int page, int32_t offset) {
  const std::optional<ScreenOffset> at = screen_offset(offset);
  if (!at) return 0;
  // Pages other than 0 are read from memory and involve no console read that could fail.
  if (page != 0) return cell_part(*rt.console.pages.cell(page, at->cell), at->attribute);
  const std::optional<os::CharCell> cell = read_console_cell(rt, at->column(), at->row());
  return cell ? cell_part(*cell, at->attribute) : 0;
}

void poke_screen(Runtime& rt, int page, int32_t offset, int32_t value) {
  const std::optional<ScreenOffset> at = screen_offset(offset);
  if (!at) return;
  if (page != 0) {
    set_cell_part(*rt.console.pages.cell(page, at->cell), at->attribute, value);
    return;
  }
  // Read, modify, write: the other part of the cell is kept, and a failed read writes nothing.
  std::optional<os::CharCell> cell = read_console_cell(rt, at->column(), at->row());
  if (!cell) return;
  set_cell_part(*cell, at->attribute, value);
  console_device(rt).write_cells(at->column(), at->row(), 1, 1, &*cell);
}

void save_screen(Runtime& rt, int page) {
  // Always the whole kPageWidth by kPageHeight block from the console's origin.
  console_device(rt).read_cells(0, 0, kPageWidth, kPageHeight, rt.console.pages.page(page));
}

void show_screen(Runtime& rt, int page) {
  console_device(rt).write_cells(0, 0, kPageWidth, kPageHeight, rt.console.pages.page(page));
}

std::optional<int> console_cursor_column(Runtime& rt) {
  os::ConsoleBufferInfo info;
  if (!console_device(rt).buffer_info(info)) return std::nullopt;
  // cursor_x 0 gives column 1.
  return info.cursor_x + 1;
}

std::optional<int> console_cursor_row(Runtime& rt) {
  os::ConsoleBufferInfo info;
  if (!console_device(rt).buffer_info(info)) return std::nullopt;
  return info.cursor_y + 1;
}

}  // namespace tailrun
