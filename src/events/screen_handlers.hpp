// Statements and built-in functions on the screen, the mouse and the mouse
// cursors: the screen's size, the mouse position on it, the application-wide
// cursor shape and the table of cursor handles. On the Linux host they raise
// "Screen functions need Windows", "Mouse functions need Windows" and "Mouse
// cursors need Windows".
#pragma once

#include "runtime/runtime.hpp"

namespace tailrun {

struct EvalState;
enum class Flow : uint8_t;

Flow stmt_mouse_cursor(Runtime& rt);     // shape: the application-wide cursor
Flow stmt_register_cursor(Runtime& rt);  // shape, handle: an entry of the cursor table
void fn_screen_width(Runtime& rt, EvalState& s);
void fn_screen_height(Runtime& rt, EvalState& s);
void fn_screen_cursor(Runtime& rt, EvalState& s);  // the application-wide shape
void fn_cursor_handle(Runtime& rt, EvalState& s);  // shape: its handle
void fn_mouse_screen_x(Runtime& rt, EvalState& s);
void fn_mouse_screen_y(Runtime& rt, EvalState& s);

}  // namespace tailrun
