#include "services/canvas/canvas_operations.hpp"

#include <algorithm>

#include "base/numeric.hpp"
#include "objects/member_operands.hpp"

namespace tailrun {

namespace {

struct Box {
  int32_t x1, y1, x2, y2;
};

Box read_box(Runtime& rt, int32_t (*read)(Runtime&)) {
  Box b{};
  b.x1 = read(rt);
  b.y1 = read(rt);
  b.x2 = read(rt);
  b.y2 = read(rt);
  return b;
}

RECT normalised(const Box& b) {
  return RECT{std::min(b.x1, b.x2), std::min(b.y1, b.y2), std::max(b.x1, b.x2),
              std::max(b.y1, b.y2)};
}

void text_out(Runtime& rt, ui::Canvas& c) {
  const int32_t x = read_round_operand(rt);
  const int32_t y = read_round_operand(rt);
  const std::string text = read_text_operand(rt);
  const int32_t foreground = read_round_operand(rt);
  const double background = read_number_operand(rt);
  c.font_color = ui::color_to_rgb(foreground);
  c.brush_clear = background < 0;
  if (!c.brush_clear) c.brush_color = ui::color_to_rgb(round32(background));
  c.text_out(x, y, text);
}

void ellipse(Runtime& rt, ui::Canvas& c) {
  const Box b = read_box(rt, read_round_operand);
  const int32_t pen = read_round_operand(rt);
  const double brush = read_number_operand(rt);
  c.pen_color = ui::color_to_rgb(pen);
  c.brush_color = ui::color_to_rgb(round32(brush));
  c.brush_clear = brush == -1;
  c.ellipse(b.x1, b.y1, b.x2, b.y2);
  c.brush_clear = false;
}

}  // namespace

void canvas_operation(Runtime& rt, ui::Canvas& c, CanvasOp op) {
  switch (op) {
    case CanvasOp::TextOut: text_out(rt, c); return;
    case CanvasOp::Ellipse: ellipse(rt, c); return;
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
      const COLORREF kept = c.brush_color;
      c.brush_color = ui::color_to_rgb(fill);
      c.flood_fill(x, y, ui::color_to_rgb(surface));
      c.brush_color = kept;
      return;
    }
    case CanvasOp::FrameRect: case CanvasOp::FillRect: {
      const Box b = read_box(rt, read_round_operand);
      c.brush_color = ui::color_to_rgb(read_round_operand(rt));
      if (op == CanvasOp::FrameRect) c.frame_rect(normalised(b));
      else c.fill_rect(normalised(b));
      return;
    }
    case CanvasOp::RoundRect: {
      const Box b = read_box(rt, read_trunc_operand);
      const int32_t w = read_trunc_operand(rt);
      const int32_t h = read_trunc_operand(rt);
      const COLORREF color = ui::color_to_rgb(read_trunc_operand(rt));
      c.pen_color = color;
      c.brush_color = color;
      c.round_rect(b.x1, b.y1, b.x2, b.y2, w, h);
      return;
    }
    case CanvasOp::SetPixel: case CanvasOp::SetPixelTrunc: {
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
  return color == CLR_INVALID ? -1.0 : static_cast<double>(color);
}

}  // namespace tailrun
