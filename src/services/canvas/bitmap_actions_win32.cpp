// The Bitmap members on the component layer's bitmap.
#include "base/error.hpp"
#include "objects/member_operands.hpp"
#include "services/canvas/bitmap_object.hpp"
#include "services/canvas/canvas_operations.hpp"
#include "services/canvas/surface_actions.hpp"

namespace tailrun {

namespace {

// Fetches the call's object as a BitmapObject of kind kBitmapKind, by the call's index.
BitmapObject& bitmap_of(const MemberCall& call) {
  return object_as<BitmapObject>(call.rt, kBitmapKind, call.index);
}

Value number(double v) { return Value::from_number(v); }

// The members that are canvas operations, by code.
bool canvas_member(uint8_t member, CanvasOp& op) {
  // Member codes that go straight to the shared canvas operation; a code found here never reaches
  // the switch in bitmap_set. Example: member 9 yields CanvasOp::SetPixel.
  static constexpr struct {
    uint8_t member;
    CanvasOp op;
  } kOps[] = {{3, CanvasOp::TextOut},   {4, CanvasOp::Line},           {5, CanvasOp::FloodFill},
              {6, CanvasOp::Ellipse},   {7, CanvasOp::FrameRect},      {8, CanvasOp::FillRect},
              {9, CanvasOp::SetPixel},  {10, CanvasOp::SetPixelTrunc}, {12, CanvasOp::Draw},
              {25, CanvasOp::CopyRect}, {27, CanvasOp::StretchDraw},   {28, CanvasOp::TextRect},
              {32, CanvasOp::RoundRect}};
  // A linear search over the thirteen rows; false means the member is handled elsewhere.
  for (const auto& row : kOps)
    if (row.member == member) {
      op = row.op;
      return true;
    }
  return false;
}

void set_property(Runtime& rt, BitmapObject& b, uint8_t member) {
  ui::Bitmap& bitmap = b.bitmap;
  switch (member) {
    case 0:
      // Member 0 sets the height and keeps the width, member 1 the reverse, matching bitmap_get
      // where 0 reads height and 1 reads width.
      bitmap.set_size(bitmap.width(), read_trunc_operand(rt));
      return;
    case 1:
      bitmap.set_size(read_trunc_operand(rt), bitmap.height());
      return;
    case 11:
      canvas_set_handle(rt, b.canvas());
      return;
    case 14:
      bitmap.set_monochrome(read_flag_operand(rt));
      return;
    case 15:
      bitmap.set_transparent_color(ui::color_to_rgb(read_trunc_operand(rt)));
      return;
    case 16:
      // Only the low byte of the operand is kept, here and for the pixel format; 0x102 becomes 2.
      bitmap.transparent_mode = read_trunc_operand(rt) & 0xFF;
      return;
    case 23:
      bitmap.transparent = read_flag_operand(rt);
      return;
    case 24:
      b.canvas().copy_mode = read_trunc_operand(rt);
      return;
    case 26:
      bitmap.set_pixel_format(read_trunc_operand(rt) & 0xFF);
      return;
    // Codes without a setter are ignored and read no operand.
    default:
      return;
  }
}

void load_or_save(Runtime& rt, BitmapObject& b, uint8_t member) {
  switch (member) {
    case 17:
    case 18: {
      // One byte is skipped before and one after the file name operand; 17 then loads, 18 saves.
      skip_byte(rt);
      const std::string name = read_text_operand(rt);
      skip_byte(rt);
      if (member == 17)
        b.bitmap.load_file(name);
      else
        b.bitmap.save_file(name);
      return;
    }
    case 19:
    case 20: {
      // A stream object argument is followed by one skipped byte; 19 loads from the stream, 20
      // saves to it.
      const ObjectName stream = read_object_argument(rt);
      skip_byte(rt);
      if (member == 19)
        load_bitmap_from_stream(rt, stream, b.bitmap);
      else
        save_bitmap_to_stream(rt, stream, b.bitmap);
      return;
    }
    case 21:
      read_picture_operand(rt, b.bitmap);
      return;
    case 22:
      // The resource is chosen by the next byte of the code stream.
      b.bitmap.load(resource_bytes(rt, rt.code.u8()));
      return;
    default:
      return;
  }
}

}  // namespace

void bitmap_set(const MemberCall& call) {
  Runtime& rt = call.rt;
  BitmapObject& b = bitmap_of(call);
  CanvasOp op{};
  // Canvas operations are tried first, then the fixed codes, then font members; only the rest fall
  // to set_property.
  if (canvas_member(call.member, op)) {
    canvas_operation(rt, b.canvas(), op);
    return;
  }
  switch (call.member) {
    case 2:
      read_font_reference(rt, b.font);
      return;
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
      load_or_save(rt, b, call.member);
      return;
    case 31: {
      const SIZE size = b.extent();
      canvas_rotate(rt, b.canvas(), size.cx, size.cy);
      return;
    }
    default:
      // Codes 200 to 213 address the font; the offset from 200 is the font member, so 205 selects
      // font member 5.
      if (call.member >= 200 && call.member <= 213) {
        set_font_member(rt, b.font, static_cast<uint8_t>(call.member - 200));
        return;
      }
      set_property(rt, b, call.member);
  }
}

Value bitmap_get(const MemberCall& call) {
  Runtime& rt = call.rt;
  BitmapObject& b = bitmap_of(call);
  const ui::Bitmap& bitmap = b.bitmap;
  // Font members are checked before the switch, with the same offset of 200 as in bitmap_set.
  if (call.member >= 200 && call.member <= 213)
    return get_font_member(rt, b.font, static_cast<uint8_t>(call.member - 200));
  switch (call.member) {
    case 0:
      return number(bitmap.height());
    case 1:
      return number(bitmap.width());
    case 10:
      return number(canvas_pixel_query(rt, b.canvas()));
    case 11:
      return number(canvas_handle_query(b.canvas()));
    case 13:
      // Reads 1 when the bitmap is empty and 0 otherwise.
      return number(bitmap.empty() ? 1 : 0);
    case 14:
      return number(bitmap.monochrome() ? 1 : 0);
    case 15:
      return number(static_cast<double>(bitmap.transparent_color()));
    case 16:
      return number(bitmap.transparent_mode);
    case 21:
      // Selects this bitmap as the picture and yields 0.
      select_picture(rt, kBitmapKind, call.index);
      return number(0);
    case 23:
      return number(bitmap.transparent ? 1 : 0);
    case 24:
      return number(b.canvas().copy_mode);
    case 26:
      return number(static_cast<int>(bitmap.pixel_format()));
    case 29:
    case 30: {
      // The text operand is read here, so members 29 and 30 consume input even as getters; 29
      // gives the text's height, 30 its width.
      const std::string text = read_text_operand(rt);
      ui::Canvas& c = b.canvas();
      return number(call.member == 29 ? c.text_height(text) : c.text_width(text));
    }
    default:
      // Codes without a getter read as 0.
      return number(0);
  }
}

}  // namespace tailrun
