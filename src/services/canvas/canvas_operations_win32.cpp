/*
 * Carries out the canvas operations that every drawing surface shares: canvas_operation switches
 * on a CanvasOp, and each branch reads its operands from the code stream in a fixed order, sets
 * pen, brush or font colours on the canvas, then draws. Operands come as rounded or truncated
 * integers, plain numbers, text, Rect records or object names, and some operations skip bytes
 * between them, so the read order must match the code stream exactly. A picture to draw comes
 * either from SelectGraphic() or from a bitmap file loaded into a bitmap that lives only for the
 * call. The pixel, rotate and handle helpers work on the same canvas outside the switch.
 */
#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/numeric.hpp"
#include "eval/evaluator.hpp"
#include "objects/member_operands.hpp"
#include "services/canvas/canvas_operations.hpp"
#include "services/canvas/graphics.hpp"

namespace tailrun {

namespace {

// Corners as read, not yet ordered; normalised turns them into a RECT.
struct Box {
  int32_t x1, y1, x2, y2;
};

// Reads x1, y1, x2, y2 in that order with one reader, so the caller picks rounding or truncation
// for all four.
Box read_box(Runtime& rt, int32_t (*read)(Runtime&)) {
  Box b{};
  b.x1 = read(rt);
  b.y1 = read(rt);
  b.x2 = read(rt);
  b.y2 = read(rt);
  return b;
}

// Orders the corners so left is at most right and top at most bottom: a box read as (10, 5, 2, 8)
// gives RECT {2, 5, 10, 8}. Only FrameRect and FillRect use it; the other shapes pass corners as
// read.
RECT normalised(const Box& b) {
  return RECT{std::min(b.x1, b.x2), std::min(b.y1, b.y2), std::max(b.x1, b.x2),
              std::max(b.y1, b.y2)};
}

// The text colours: a background below 0 leaves what is behind the text.
void text_colors(ui::Canvas& c, int32_t foreground, double background) {
  c.font_color = ui::color_to_rgb(foreground);
  // The background is still a double here, so any negative value clears, not only -1: a background
  // of -0.4 clears even though it would round to 0.
  c.brush_clear = background < 0;
  if (!c.brush_clear) c.brush_color = ui::color_to_rgb(round32(background));
}

void text_out(Runtime& rt, ui::Canvas& c) {
  const int32_t x = read_round_operand(rt);
  const int32_t y = read_round_operand(rt);
  const std::string text = read_text_operand(rt);
  const int32_t foreground = read_round_operand(rt);
  const double background = read_number_operand(rt);
  text_colors(c, foreground, background);
  c.text_out(x, y, text);
}

void ellipse(Runtime& rt, ui::Canvas& c) {
  const Box b = read_box(rt, read_round_operand);
  const int32_t pen = read_round_operand(rt);
  const double brush = read_number_operand(rt);
  c.pen_color = ui::color_to_rgb(pen);
  c.brush_color = ui::color_to_rgb(round32(brush));
  // Unlike text, only exactly -1 clears the brush; any other value, negative included, is rounded
  // and used as a colour.
  c.brush_clear = brush == -1;
  c.ellipse(b.x1, b.y1, b.x2, b.y2);
  // Set back to filled so a later fill on this canvas is not left transparent.
  c.brush_clear = false;
}

// A byte is skipped after each operand and two after the background, following the TextRect
// layout; one skip too few would shift every later operand.
void text_rect(Runtime& rt, ui::Canvas& c) {
  const RECT r = read_rect_operand(rt);
  skip_byte(rt);
  const int32_t x = read_round_operand(rt);
  skip_byte(rt);
  const int32_t y = read_round_operand(rt);
  skip_byte(rt);
  const std::string text = read_text_operand(rt);
  skip_byte(rt);
  const int32_t foreground = read_round_operand(rt);
  skip_byte(rt);
  const double background = read_number_operand(rt);
  skip_byte(rt);
  skip_byte(rt);
  text_colors(c, foreground, background);
  c.text_rect(r, x, y, text);
}

// The picture to draw: SelectGraphic() after a selecting query, or the
// bitmap file a text names, loaded into `file`.
const ui::Bitmap& read_picture(Runtime& rt, ui::Bitmap& file) {
  // A string names a bitmap file; any other value is taken as the result of a picture-selecting
  // query.
  const Value v = eval_value(rt);
  if (!v.is_string) return select_graphic(rt);
  // The loaded picture lives in the caller's `file`, so the returned reference is valid only while
  // that bitmap is.
  file.load_file(v.text);
  return file;
}

void copy_rect(Runtime& rt, ui::Canvas& c) {
  const RECT to = read_rect_operand(rt);
  const ObjectName source = read_object_argument(rt);
  const RECT from = read_rect_operand(rt);
  skip_byte(rt);
  // canvas_named accepts a form as well as a surface as the source.
  c.copy_rect(to, canvas_named(rt, source), from);
}

}  // namespace

void canvas_operation(Runtime& rt, ui::Canvas& c, CanvasOp op) {
  switch (op) {
    case CanvasOp::TextOut:
      text_out(rt, c);
      return;
    case CanvasOp::TextRect:
      text_rect(rt, c);
      return;
    case CanvasOp::CopyRect:
      copy_rect(rt, c);
      return;
    case CanvasOp::Draw: {
      // Draw truncates x and y, where most operations here round.
      const int32_t x = read_trunc_operand(rt);
      const int32_t y = read_trunc_operand(rt);
      // `file` must outlive the draw, since read_picture may return a reference to it.
      ui::Bitmap file;
      c.draw(x, y, read_picture(rt, file));
      return;
    }
    case CanvasOp::StretchDraw: {
      const RECT r = read_rect_operand(rt);
      skip_byte(rt);
      ui::Bitmap file;
      const ui::Bitmap& picture = read_picture(rt, file);
      skip_byte(rt);
      c.stretch_draw(r, picture);
      return;
    }
    case CanvasOp::Ellipse:
      ellipse(rt, c);
      return;
    case CanvasOp::Line: {
      const Box b = read_box(rt, read_round_operand);
      c.pen_color = ui::color_to_rgb(read_round_operand(rt));
      c.line(b.x1, b.y1, b.x2, b.y2);
      return;
    }
    case CanvasOp::FloodFill: {
      const int32_t x = read_round_operand(rt);
      const int32_t y = read_round_operand(rt);
      const int32_t fill = read_round_operand(rt);
      const int32_t surface = read_round_operand(rt);
      // Flood fill paints with the brush, so the fill colour is swapped in and the previous brush
      // colour put back afterwards.
      const COLORREF kept = c.brush_color;
      c.brush_color = ui::color_to_rgb(fill);
      c.flood_fill(x, y, ui::color_to_rgb(surface));
      c.brush_color = kept;
      return;
    }
    case CanvasOp::FrameRect:
    case CanvasOp::FillRect: {
      const Box b = read_box(rt, read_round_operand);
      // This brush colour stays on the canvas after the call.
      c.brush_color = ui::color_to_rgb(read_round_operand(rt));
      if (op == CanvasOp::FrameRect)
        c.frame_rect(normalised(b));
      else
        c.fill_rect(normalised(b));
      return;
    }
    case CanvasOp::RoundRect: {
      // All seven operands are truncated, and outline and interior are drawn in the one colour.
      const Box b = read_box(rt, read_trunc_operand);
      const int32_t w = read_trunc_operand(rt);
      const int32_t h = read_trunc_operand(rt);
      const COLORREF color = ui::color_to_rgb(read_trunc_operand(rt));
      c.pen_color = color;
      c.brush_color = color;
      c.round_rect(b.x1, b.y1, b.x2, b.y2, w, h);
      return;
    }
    case CanvasOp::SetPixel:
    case CanvasOp::SetPixelTrunc: {
      // Applies to the colour too: x = 2.6 gives 3 for SetPixel and 2 for SetPixelTrunc.
      auto read = op == CanvasOp::SetPixel ? read_round_operand : read_trunc_operand;
      const int32_t x = read(rt);
      const int32_t y = read(rt);
      const int32_t color = read(rt);
      c.set_pixel(x, y, ui::color_to_rgb(color));
      return;
    }
  }
}

double canvas_pixel_query(Runtime& rt, ui::Canvas& c) {
  const int32_t x = read_round_operand(rt);
  const int32_t y = read_round_operand(rt);
  const COLORREF color = c.pixel(x, y);
  // CLR_INVALID becomes -1; any other colour is answered as its COLORREF value.
  return color == CLR_INVALID ? -1.0 : static_cast<double>(color);
}

void canvas_rotate(Runtime& rt, ui::Canvas& c, int width, int height) {
  // Centre and angle are plain numbers, not rounded.
  const double cx = read_number_operand(rt);
  const double cy = read_number_operand(rt);
  const double angle = read_number_operand(rt);
  // The picture as it is, then each pixel of the turned one from it; a source
  // outside the picture gives the colour of pixel (0, 0).
  ui::Bitmap source;
  // Copying the picture first keeps the pixels being read apart from those being written.
  source.set_size(width, height);
  c.copy_to(source, width, height);
  ui::Bitmap& turned = scratch_bitmap(rt);
  turned.set_size(width, height);
  // When the sized scratch bitmap is empty, nothing is read or drawn.
  if (turned.empty()) return;
  // Each destination pixel is mapped back to its source, so sampling through -angle turns the
  // picture by +angle.
  const double theta = -angle * std::numbers::pi / 180;
  const double cs = std::cos(theta), sn = std::sin(theta);
  const uint32_t* from = source.pixels();
  uint32_t* to = turned.pixels();
  for (int m = 0; m < height; ++m)
    for (int o = 0; o < width; ++o) {
      // Inverse rotation about (cx, cy): with the centre at (0, 0) and 90 degrees, cs = 0 and sn =
      // -1, so destination (1, 0) reads source (0, 1), while destination (0, 1) gives sx = -1 and
      // falls back to (0, 0).
      int32_t sx = round32(o * cs + m * sn + cx - cx * cs - cy * sn);
      int32_t sy = round32(m * cs - o * sn + cy - cy * cs + cx * sn);
      if (sx < 0 || sy < 0 || sx >= width || sy >= height) sx = sy = 0;
      // The row offset is computed in size_t so m * width cannot overflow int.
      to[static_cast<size_t>(m) * width + o] = from[static_cast<size_t>(sy) * width + sx];
    }
  // The result stays in the scratch bitmap, which scratch_bitmap also made the current selection.
  c.draw(0, 0, turned);
}

double canvas_handle_query(ui::Canvas& c) {
  // The handle passes through int32_t so the number matches what canvas_set_handle reads back as a
  // truncated 32-bit operand.
  return static_cast<double>(static_cast<int32_t>(reinterpret_cast<intptr_t>(c.handle())));
}

void canvas_set_handle(Runtime& rt, ui::Canvas& c) {
  const int32_t handle = read_trunc_operand(rt);
  c.set_handle(reinterpret_cast<HDC>(static_cast<intptr_t>(handle)));
}

}  // namespace tailrun
