// The Image members: a graphic control that shows its picture.
#include "objects/member_operands.hpp"
#include "services/canvas/canvas_operations.hpp"
#include "services/canvas/image_object.hpp"
#include "services/canvas/surface_actions.hpp"
#include "ui/icon.hpp"

namespace tailrun {

namespace {

// Fetches the call's object through object_as with the Image kind and the call's index.
ImageObject& image_of(const MemberCall& call) {
  return object_as<ImageObject>(call.rt, kImageKind, call.index);
}

Value number(double v) { return Value::from_number(v); }

// Finds the canvas operation for a member code by a linear search of the table. For codes not
// listed it returns false and leaves op untouched, so image_set goes on to its other groups. For
// example, 30 gives FillRect, and 29 gives SetPixelTrunc, while image_get answers 29 with a pixel
// query instead.
bool canvas_member(uint8_t member, CanvasOp& op) {
  static constexpr struct {
    uint8_t member;
    CanvasOp op;
  } kOps[] = {{11, CanvasOp::TextOut},       {12, CanvasOp::Line},        {14, CanvasOp::FloodFill},
              {15, CanvasOp::Ellipse},       {16, CanvasOp::FrameRect},   {28, CanvasOp::SetPixel},
              {29, CanvasOp::SetPixelTrunc}, {30, CanvasOp::FillRect},    {34, CanvasOp::Draw},
              {37, CanvasOp::CopyRect},      {40, CanvasOp::StretchDraw}, {41, CanvasOp::TextRect},
              {46, CanvasOp::RoundRect}};
  for (const auto& row : kOps)
    if (row.member == member) {
      op = row.op;
      return true;
    }
  return false;
}

// Maps only codes 9, 10 and 21 to 23 to handler events. Any other code returns false and leaves e
// unchanged.
bool binding(uint8_t member, ControlEvent& e) {
  switch (member) {
    case 9:
      e = ControlEvent::Click;
      return true;
    case 10:
      e = ControlEvent::DoubleClick;
      return true;
    case 21:
      e = ControlEvent::MouseDown;
      return true;
    case 22:
      e = ControlEvent::MouseMove;
      return true;
    case 23:
      e = ControlEvent::MouseUp;
      return true;
    default:
      return false;
  }
}

// set_bounds needs left, top, width and height together, so the current rectangle is rebuilt and
// only the named field is replaced (2 left, 4 top, 5 width, 3 height). With bounds
// (10,20)-(110,70), member 5 and v 40, this calls set_bounds(10, 20, 40, 50).
void set_bounds(ui::GraphicControl& c, uint8_t member, int32_t v) {
  const RECT b = c.bounds();
  int left = b.left, top = b.top, width = b.right - b.left, height = b.bottom - b.top;
  if (member == 2) left = v;
  if (member == 4) top = v;
  if (member == 5) width = v;
  if (member == 3) height = v;
  c.set_bounds(left, top, width, height);
}

// The members that change the picture.
void set_picture(Runtime& rt, ImageObject& image, uint8_t member) {
  switch (member) {
    case 6: {
      // set_icon keeps its own copy, so the icon taken from the operand is destroyed once it has
      // been handed over. A null icon clears the picture.
      HICON icon = take_icon_operand(rt);
      image.set_icon(icon);
      if (icon != nullptr) DestroyIcon(icon);
      // Returns rather than breaks because set_icon already calls changed().
      return;
    }
    case 7:
      // bitmap() drops any icon and makes the bitmap the picture before the operand is loaded into
      // it.
      read_picture_operand(rt, image.bitmap());
      break;
    case 19:
      // The resource number is one byte read from the code stream.
      image.bitmap().load(resource_bytes(rt, rt.code.u8()));
      break;
    case 20: {
      HICON icon = ui::load_icon(resource_bytes(rt, rt.code.u8()));
      image.set_icon(icon);
      DestroyIcon(icon);
      return;
    }
    case 33:
      // The operand number is reinterpreted as a bitmap handle and assigned to the picture's
      // bitmap.
      image.bitmap().assign(
          reinterpret_cast<HBITMAP>(static_cast<intptr_t>(read_trunc_operand(rt))));
      break;
    default:
      return;
  }
  // Only the bitmap cases reach this point; the icon cases returned early.
  image.changed();
}

// Each case reads its own operands from the code stream; an unlisted code reads nothing. Only the
// settings that change how the picture is shown (0, 1, 8, 31, 44) call changed().
void set_property(Runtime& rt, ImageObject& image, uint8_t member) {
  ui::GraphicControl& c = image.control;
  switch (member) {
    case 0:
      image.auto_size = read_flag_operand(rt);
      image.changed();
      return;
    case 1:
      image.center = read_flag_operand(rt);
      image.changed();
      return;
    case 2:
    case 3:
    case 4:
    case 5:
      set_bounds(c, member, read_trunc_operand(rt));
      return;
    case 6:
    case 7:
    case 19:
    case 20:
    case 33:
      set_picture(rt, image, member);
      return;
    case 8:
      image.transparent = read_flag_operand(rt);
      image.changed();
      return;
    case 13:
      read_parent_reference(rt, c);
      return;
    case 17:
      c.set_enabled(read_flag_operand(rt));
      return;
    case 18:
      c.set_visible(read_flag_operand(rt));
      return;
    case 24:
      // Keeps the low 16 bits and reads them as signed, so 65535 becomes -1.
      c.set_cursor(static_cast<int16_t>(read_trunc_operand(rt) & 0xFFFF));
      return;
    case 25:
      image.show_hint = read_flag_operand(rt);
      return;
    case 26:
      image.hint = read_text_operand(rt);
      return;
    case 27:
      read_popup_reference(rt, image.popup_menu);
      return;
    case 31:
      image.stretch = read_flag_operand(rt);
      image.changed();
      return;
    case 32:
      image.incremental_display = read_flag_operand(rt);
      return;
    case 35:
      // Repaint consumes its single operand byte before repainting.
      skip_byte(rt);
      c.repaint();
      return;
    case 36:
      image.canvas().copy_mode = read_trunc_operand(rt);
      return;
    case 38:
      read_font_reference(rt, image.font);
      return;
    case 39:
      // Only the low 8 bits of the number reach set_align.
      c.set_align(read_trunc_operand(rt) & 0xFF);
      return;
    case 44: {
      // Rotation uses the control's width and height from extent(), not the bitmap's size.
      const SIZE size = image.extent();
      canvas_rotate(rt, image.canvas(), size.cx, size.cy);
      image.changed();
      return;
    }
    case 45:
      image.user_value = read_trunc_operand(rt);
      return;
    default:
      return;
  }
}

}  // namespace

// Dispatch order: canvas codes, then handler bindings, then 200 to 213 passed on as font members 0
// to 13 (205 becomes 5), then every other code. Drawing calls changed() so the control shows the
// result.
void image_set(const MemberCall& call) {
  Runtime& rt = call.rt;
  ImageObject& image = image_of(call);
  CanvasOp op{};
  ControlEvent e{};
  if (canvas_member(call.member, op)) {
    canvas_operation(rt, image.canvas(), op);
    image.changed();
  } else if (binding(call.member, e)) {
    // The handler position is a 32-bit integer read from the code stream.
    image.handler(e) = rt.code.i32();
  } else if (call.member >= 200 && call.member <= 213) {
    set_font_member(rt, image.font, static_cast<uint8_t>(call.member - 200));
  } else {
    set_property(rt, image, call.member);
  }
}

// Flags come back as 1 or 0, the hint as text, and unlisted codes as 0. Width and height are
// derived from the bounds: (10,20)-(110,70) answers 100 for code 5 and 50 for code 3.
Value image_get(const MemberCall& call) {
  Runtime& rt = call.rt;
  ImageObject& image = image_of(call);
  const ui::GraphicControl& c = image.control;
  if (call.member >= 200 && call.member <= 213)
    return get_font_member(rt, image.font, static_cast<uint8_t>(call.member - 200));
  const RECT b = c.bounds();
  switch (call.member) {
    case 0:
      return number(image.auto_size ? 1 : 0);
    case 1:
      return number(image.center ? 1 : 0);
    case 2:
      return number(b.left);
    case 3:
      return number(b.bottom - b.top);
    case 4:
      return number(b.top);
    case 5:
      return number(b.right - b.left);
    case 6:
      // Records the icon as LastIcon, then answers its handle cut to 32 bits.
      set_last_icon(rt, image.icon());
      return number(static_cast<int32_t>(reinterpret_cast<intptr_t>(image.icon())));
    case 7:
      // Selects this image's picture for later operations and answers 0.
      select_picture(rt, kImageKind, call.index);
      return number(0);
    case 8:
      return number(image.transparent ? 1 : 0);
    case 17:
      return number(c.enabled() ? 1 : 0);
    case 18:
      return number(c.visible() ? 1 : 0);
    case 24:
      return number(c.cursor());
    case 25:
      return number(image.show_hint ? 1 : 0);
    case 26:
      return Value::from_text(image.hint);
    case 29:
      // Going through canvas() turns an icon picture into a bitmap before the pixel is read.
      return number(canvas_pixel_query(rt, image.canvas()));
    case 31:
      return number(image.stretch ? 1 : 0);
    case 32:
      return number(image.incremental_display ? 1 : 0);
    case 33:
      return number(canvas_handle_query(image.canvas()));
    case 36:
      return number(image.canvas().copy_mode);
    case 39:
      return number(static_cast<int>(c.align()));
    case 42:
    case 43: {
      // canvas() sets the image's font on the canvas, so the measurements use it.
      const std::string text = read_text_operand(rt);
      ui::Canvas& canvas = image.canvas();
      return number(call.member == 42 ? canvas.text_height(text) : canvas.text_width(text));
    }
    case 45:
      return number(image.user_value);
    default:
      return number(0);
  }
}

}  // namespace tailrun
