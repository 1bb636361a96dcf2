// The console as the statements and functions reach it: which console, its
// cells by screen offset and by position, and the screen pages by number.
#pragma once

#include <cstdint>
#include <optional>

#include "runtime/runtime.hpp"

namespace tailrun {

// The console the program's console operations act on: the process's own,
// unless the runtime's output goes elsewhere (a test's buffer), where there is
// no console, or a test has put one in place.
os::Console& console_device(Runtime& rt);

// The visible console's cell at 0-based (x, y); nothing when it cannot be read.
std::optional<os::CharCell> read_console_cell(Runtime& rt, int x, int y);

// The character or attribute at a screen offset of page 0 to 7, where page 0
// is the visible console; 0 for offsets outside 0 to 4000.
int32_t peek_screen(Runtime& rt, int page, int32_t offset);

// Sets the character or attribute at a screen offset; page 0 is the visible
// console, whose cell is read, changed and written back. Offsets outside 0 to
// 4000 change nothing.
void poke_screen(Runtime& rt, int page, int32_t offset, int32_t value);

// Saves the visible console's top-left 80 x 25 cells into a page, or shows a
// page there.
void save_screen(Runtime& rt, int page);
void show_screen(Runtime& rt, int page);

// The console's cursor, 1-based; nothing when there is no console.
std::optional<int> console_cursor_column(Runtime& rt);
std::optional<int> console_cursor_row(Runtime& rt);

}  // namespace tailrun
