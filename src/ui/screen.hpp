// The screen as programs see it: its size, the mouse position, and the
// cursors. Cursor shapes are numbers: 0 the default, negative numbers the
// standard shapes (-1 none, -2 arrow, -3 cross, -4 I-beam, -5 and -22 size
// all, -6 to -9 the four size arrows, -10 up arrow, -11 hourglass, -12 drag,
// -13 no drop, -14 and -15 the splitters, -16 multiple drag, -17 database
// wait, -18 no, -19 application starting, -20 help, -21 hand), positive ones
// whatever the program registers. One shape can be set for the whole
// application; while it is not the default, every window of ours shows it.
#pragma once

#include <windows.h>

#include <cstdint>

namespace tailrun::ui {

class Screen {
 public:
  static int width();  // of the primary screen, in pixels
  static int height();
  static POINT mouse_position();  // in screen coordinates; 0, 0 when unknown

  // The handle of a shape: the registered one, 0 for shape -1 (none), the
  // default cursor for shapes nobody registered.
  static HCURSOR cursor_handle(int16_t shape);
  // Registers a handle for a shape; 0 forgets the shape (shape 0: the
  // default cursor becomes the arrow again). The handle stays the caller's:
  // it is never destroyed here.
  static void set_cursor_handle(int16_t shape, HCURSOR handle);

  static int16_t cursor();  // the application-wide shape
  // Shows the shape at once; the default gives the windows under the mouse
  // their own cursors back.
  static void set_cursor(int16_t shape);
  // For a window's WM_SETCURSOR over its client area: shows the
  // application-wide shape, or `own` when that is the default; false when
  // both are the default, so that the window's class cursor applies.
  static bool show_cursor_over_client(int16_t own = 0);
};

}  // namespace tailrun::ui
