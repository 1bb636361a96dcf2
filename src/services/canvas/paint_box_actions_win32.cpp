// The Canvas (paint box) members on the component layer's graphic control.
#include "objects/member_operands.hpp"
#include "services/canvas/canvas_operations.hpp"
#include "services/canvas/control_object.hpp"
#include "services/canvas/surface_actions.hpp"

namespace tailrun {

namespace {

// Fetches the call's object through object_as with the Canvas kind and the call's index.
PaintBoxObject& paint_box_of(const MemberCall& call) {
  return object_as<PaintBoxObject>(call.rt, kCanvasKind, call.index);
}

Value number(double v) { return Value::from_number(v); }

// The same linear lookup as Image's, with this kind's own codes. Code 28 gives SetPixelTrunc,
// while paint_box_get answers 28 with a pixel query.
bool canvas_member(uint8_t member, CanvasOp& op) {
  static constexpr struct {
    uint8_t member;
    CanvasOp op;
  } kOps[] = {{8, CanvasOp::TextOut},   {9, CanvasOp::Line},           {11, CanvasOp::FloodFill},
              {12, CanvasOp::Ellipse},  {13, CanvasOp::FrameRect},     {25, CanvasOp::FillRect},
              {27, CanvasOp::SetPixel}, {28, CanvasOp::SetPixelTrunc}, {30, CanvasOp::Draw},
              {33, CanvasOp::CopyRect}, {37, CanvasOp::StretchDraw},   {38, CanvasOp::TextRect},
              {43, CanvasOp::RoundRect}};
  for (const auto& row : kOps)
    if (row.member == member) {
      op = row.op;
      return true;
    }
  return false;
}

// The binding members and their events.
bool binding(uint8_t member, ControlEvent& e) {
  // Unlike Image, code 5 binds the Paint event. Any unlisted code returns false and leaves e
  // unchanged.
  switch (member) {
    case 5:
      e = ControlEvent::Paint;
      return true;
    case 6:
      e = ControlEvent::Click;
      return true;
    case 7:
      e = ControlEvent::DoubleClick;
      return true;
    case 19:
      e = ControlEvent::MouseDown;
      return true;
    case 20:
      e = ControlEvent::MouseMove;
      return true;
    case 21:
      e = ControlEvent::MouseUp;
      return true;
    default:
      return false;
  }
}

// ClientHeight (35) and ClientWidth (36) set the same height and width as codes 1 and 3. With
// bounds (0,0)-(200,100), member 35 and v 60, this calls set_bounds(0, 0, 200, 60).
void set_bounds(ui::GraphicControl& c, uint8_t member, int32_t v) {
  const RECT b = c.bounds();
  int left = b.left, top = b.top, width = b.right - b.left, height = b.bottom - b.top;
  if (member == 0) left = v;
  if (member == 2) top = v;
  if (member == 3 || member == 36) width = v;
  if (member == 1 || member == 35) height = v;
  c.set_bounds(left, top, width, height);
}

// Each case reads its own operands from the code stream. Unlisted codes read nothing, and no case
// repaints unless it asks the control to.
void set_property(Runtime& rt, PaintBoxObject& p, uint8_t member) {
  ui::GraphicControl& c = p.control;
  switch (member) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 35:
    case 36:
      set_bounds(c, member, read_trunc_operand(rt));
      return;
    case 4:
      read_font_reference(rt, p.font);
      return;
    case 10:
      read_parent_reference(rt, c);
      return;
    case 14:
      c.set_enabled(read_flag_operand(rt));
      return;
    case 15:
      c.set_visible(read_flag_operand(rt));
      return;
    case 16:
      c.set_color(read_trunc_operand(rt));
      return;
    case 17:
      p.hint = read_text_operand(rt);
      return;
    case 18:
      p.show_hint = read_flag_operand(rt);
      return;
    case 22:
      // Keeps the low 16 bits and reads them as signed, so 65535 becomes -1.
      c.set_cursor(static_cast<int16_t>(read_trunc_operand(rt) & 0xFFFF));
      return;
    case 26:
      read_popup_reference(rt, p.popup_menu);
      return;
    case 29:
      // Code 29 passes the canvas to canvas_set_handle, which reads its own operand.
      canvas_set_handle(rt, p.canvas());
      return;
    case 31:
      // Repaint consumes its single operand byte before repainting.
      skip_byte(rt);
      c.repaint();
      return;
    case 32:
      p.canvas().copy_mode = read_trunc_operand(rt);
      return;
    case 34:
      c.set_align(read_trunc_operand(rt) & 0xFF);
      return;
    case 41: {
      // Rotation uses the control's extent. Unlike Image, nothing is repainted afterwards.
      const SIZE size = p.extent();
      canvas_rotate(rt, p.canvas(), size.cx, size.cy);
      return;
    }
    case 42:
      p.user_value = read_trunc_operand(rt);
      return;
    default:
      return;
  }
}

}  // namespace

// Same dispatch order as image_set: canvas codes, bindings, font members 200 to 213 as 0 to 13,
// then properties. Drawing is not followed by a repaint here.
void paint_box_set(const MemberCall& call) {
  Runtime& rt = call.rt;
  PaintBoxObject& p = paint_box_of(call);
  CanvasOp op{};
  ControlEvent e{};
  if (canvas_member(call.member, op))
    canvas_operation(rt, p.canvas(), op);
  else if (binding(call.member, e))
    p.handler(e) = rt.code.i32();
  else if (call.member >= 200 && call.member <= 213)
    set_font_member(rt, p.font, static_cast<uint8_t>(call.member - 200));
  else
    set_property(rt, p, call.member);
}

// Flags answer 1 or 0, the hint text, and unlisted codes 0. Codes 1 and 35 both answer the height,
// and 3 and 36 the width, all derived from the bounds.
Value paint_box_get(const MemberCall& call) {
  Runtime& rt = call.rt;
  PaintBoxObject& p = paint_box_of(call);
  const ui::GraphicControl& c = p.control;
  if (call.member >= 200 && call.member <= 213)
    return get_font_member(rt, p.font, static_cast<uint8_t>(call.member - 200));
  const RECT b = c.bounds();
  switch (call.member) {
    case 0:
      return number(b.left);
    case 1:
    case 35:
      return number(b.bottom - b.top);
    case 2:
      return number(b.top);
    case 3:
    case 36:
      return number(b.right - b.left);
    case 14:
      return number(c.enabled() ? 1 : 0);
    case 15:
      return number(c.visible() ? 1 : 0);
    case 16:
      return number(c.color());
    case 17:
      return Value::from_text(p.hint);
    case 18:
      return number(p.show_hint ? 1 : 0);
    case 19:
      // Code 19 answers the cursor that code 22 sets.
      return number(c.cursor());
    case 28:
      // Reads the pixel through the paint box's canvas, using operands taken from the code stream.
      return number(canvas_pixel_query(rt, p.canvas()));
    case 29:
      return number(canvas_handle_query(p.canvas()));
    case 34:
      return number(static_cast<int>(c.align()));
    case 39:
    case 40: {
      // The text operand is read first, then measured on the paint box's canvas.
      const std::string text = read_text_operand(rt);
      ui::Canvas& canvas = p.canvas();
      return number(call.member == 39 ? canvas.text_height(text) : canvas.text_width(text));
    }
    case 42:
      return number(p.user_value);
    default:
      return number(0);
  }
}

}  // namespace tailrun
