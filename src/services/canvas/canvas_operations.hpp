// The canvas operations that every drawing surface offers (forms, paint
// boxes, images, bitmaps, the printer): each reads its operands from the
// code stream and draws on a ui::Canvas. Windows only.
#pragma once

#include "runtime/runtime.hpp"
#include "ui/canvas.hpp"

namespace tailrun {

enum class CanvasOp : uint8_t {
  TextOut,        // x, y, text, foreground, background (-1: clear)
  Line,           // x1, y1, x2, y2, colour; the end point included
  FloodFill,      // x, y, fill, surface
  Ellipse,        // x1, y1, x2, y2, pen, brush (-1: outline only)
  FrameRect,      // x1, y1, x2, y2, colour
  FillRect,       // x1, y1, x2, y2, colour
  RoundRect,      // x1, y1, x2, y2, corner width, corner height, colour
  SetPixel,       // x, y, colour, rounded
  SetPixelTrunc,  // x, y, colour, truncated
  CopyRect,       // Rect to, surface, Rect from, ignored byte; with the copy mode
  Draw,           // x, y, picture: SelectGraphic() (or a bitmap file) at (x, y)
  StretchDraw,    // Rect, ignored byte, picture, ignored byte
  TextRect,  // Rect, then x, y, text, foreground, background each after an ignored byte, ignored
             // byte
};

void canvas_operation(Runtime& rt, ui::Canvas& canvas, CanvasOp op);

// The colour of the pixel at rounded (x, y), read as operands.
double canvas_pixel_query(Runtime& rt, ui::Canvas& canvas);

// Rotate: reads cx, cy and the angle and turns the picture of the canvas,
// `width` by `height` pixels, about (cx, cy) through the scratch bitmap.
void canvas_rotate(Runtime& rt, ui::Canvas& canvas, int width, int height);

// The canvas handle as a number, and a program's device context taken over.
double canvas_handle_query(ui::Canvas& canvas);
void canvas_set_handle(Runtime& rt, ui::Canvas& canvas);

}  // namespace tailrun
