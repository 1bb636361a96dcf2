// The canvas operations that every drawing surface offers (forms, paint
// boxes, images, bitmaps, the printer): each reads its operands from the
// code stream and draws on a ui::Canvas. Windows only.
#pragma once

#include "image/runtime.hpp"
#include "ui/canvas.hpp"

namespace tailrun {

enum class CanvasOp : uint8_t {
  TextOut,       // x, y, text, foreground, background (-1: clear)
  Line,          // x1, y1, x2, y2, colour; the end point included
  FloodFill,     // x, y, fill, surface
  Ellipse,       // x1, y1, x2, y2, pen, brush (-1: outline only)
  FrameRect,     // x1, y1, x2, y2, colour
  FillRect,      // x1, y1, x2, y2, colour
  RoundRect,     // x1, y1, x2, y2, corner width, corner height, colour
  SetPixel,      // x, y, colour, rounded
  SetPixelTrunc, // x, y, colour, truncated
};

void canvas_operation(Runtime& rt, ui::Canvas& canvas, CanvasOp op);

// The colour of the pixel at rounded (x, y), read as operands.
double canvas_pixel_query(Runtime& rt, ui::Canvas& canvas);

}  // namespace tailrun
