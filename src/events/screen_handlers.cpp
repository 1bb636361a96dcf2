/*
 * Reads shape and handle operands from the code, narrows shapes to 16 bits, and calls the ui
 * screen layer on Windows, pushing any numeric result. Elsewhere every entry raises an error, and
 * the ones with operands raise after reading them, so the code position stays in step.
 */
#include "events/screen_handlers.hpp"

#include <cstdint>

#include "base/error.hpp"
#include "eval/eval_state.hpp"
#include "eval/evaluator.hpp"
#include "exec/statements.hpp"
#if defined(_WIN32)
#include "ui/screen.hpp"
#endif

namespace tailrun {

namespace {

// Shapes are 16-bit numbers: a wider value keeps its low 16 bits, signed.
int16_t shape_of(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

#if defined(_WIN32)
// Handles travel as signed 32-bit numbers, as the system's handles fit them.
double number_of(HCURSOR handle) {
  // The handle is cut to 32 bits through intptr_t; a handle of 0x10003 becomes 65539.
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(handle));
}
HCURSOR cursor_of(int32_t number) {
  // Sign-extends back, so a negative number becomes a pointer with its high bits set, the reverse
  // of number_of.
  return reinterpret_cast<HCURSOR>(static_cast<intptr_t>(number));
}
#else
// Builds messages such as "Mouse cursors need Windows" from the subject passed in.
[[noreturn]] void no_screen(const char* what) { raise(std::string(what) + " need Windows"); }
#endif

}  // namespace

Flow stmt_mouse_cursor(Runtime& rt) {
  // Only the low 16 bits count, signed: 70000 becomes 4464 and 65535 becomes -1.
  const int16_t shape = shape_of(eval_trunc(rt));
#if defined(_WIN32)
  ui::Screen::set_cursor(shape);
#else
  (void)shape;
  no_screen("Mouse cursors");
#endif
  return Flow::Next;
}

Flow stmt_register_cursor(Runtime& rt) {
  const int16_t shape = shape_of(eval_trunc(rt));
  // The shape comes before the handle in the code, so this order must match it.
  const int32_t handle = eval_trunc(rt);
#if defined(_WIN32)
  ui::Screen::set_cursor_handle(shape, cursor_of(handle));
#else
  (void)shape, (void)handle;
  no_screen("Mouse cursors");
#endif
  return Flow::Next;
}

void fn_cursor_handle(Runtime& rt, EvalState& s) {
  const int16_t shape = shape_of(eval_trunc(rt));
#if defined(_WIN32)
  s.push_number(number_of(ui::Screen::cursor_handle(shape)));
#else
  (void)shape, (void)s;
  no_screen("Mouse cursors");
#endif
}

#if defined(_WIN32)

void fn_screen_cursor(Runtime&, EvalState& s) { s.push_number(ui::Screen::cursor()); }
void fn_screen_width(Runtime&, EvalState& s) { s.push_number(ui::Screen::width()); }
void fn_screen_height(Runtime&, EvalState& s) { s.push_number(ui::Screen::height()); }
// X and y come from separate calls, so the pair can mix two readings if the mouse moves between
// them.
void fn_mouse_screen_x(Runtime&, EvalState& s) { s.push_number(ui::Screen::mouse_position().x); }
void fn_mouse_screen_y(Runtime&, EvalState& s) { s.push_number(ui::Screen::mouse_position().y); }

#else

void fn_screen_cursor(Runtime&, EvalState&) { no_screen("Mouse cursors"); }
void fn_screen_width(Runtime&, EvalState&) { no_screen("Screen functions"); }
void fn_screen_height(Runtime&, EvalState&) { no_screen("Screen functions"); }
void fn_mouse_screen_x(Runtime&, EvalState&) { no_screen("Mouse functions"); }
void fn_mouse_screen_y(Runtime&, EvalState&) { no_screen("Mouse functions"); }

#endif

}  // namespace tailrun
