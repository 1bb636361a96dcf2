// The form members that draw pictures on the form's canvas, and the member
// that shapes the form's window by a bitmap.
#include <windows.h>

#include "base/error.hpp"
#include "objects/forms/form_object.hpp"
#include "objects/member_operands.hpp"
#include "services/canvas/canvas_operations.hpp"
#include "services/canvas/graphics.hpp"
#include "services/canvas/surface_actions.hpp"

namespace tailrun {

namespace {

constexpr uint8_t kResourceMarker = 18;

// 0x00RRGGBB as the bitmap holds it, to the colour value programs use.
int64_t color_value(uint32_t pixel) {
  return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

// The region of the pixels that differ from `transparent`, row by row. Each
// run of such pixels takes in one column more, the one where it stopped.
HRGN region_of(const ui::Bitmap& bitmap, int64_t transparent) {
  HRGN region = CreateRectRgn(0, 0, 0, 0);
  const uint32_t* pixels = bitmap.pixels();
  const int w = bitmap.width();
  for (int y = 0; y < bitmap.height(); ++y) {
    const uint32_t* row = pixels + static_cast<size_t>(y) * w;
    int x = 0;
    while (x < w) {
      if (color_value(row[x]) == transparent) {
        ++x;
        continue;
      }
      int d = x;
      while (d < w && color_value(row[d]) != transparent) ++d;
      HRGN run = CreateRectRgn(x, y, d + 1, y + 1);
      CombineRgn(region, region, run, RGN_OR);
      DeleteObject(run);
      x = d + 1;
    }
  }
  return region;
}

// Member 70: a resource (marker 18, then its number) or a file name, then
// the transparent colour.
void shape_window(const MemberCall& call) {
  Runtime& rt = call.rt;
  ui::Bitmap& bitmap = scratch_bitmap(rt);
  std::vector<uint8_t> resource;
  std::string file;
  const bool from_resource = rt.code.u8() == kResourceMarker;
  if (from_resource)
    resource = resource_bytes(rt, rt.code.u8());
  else
    file = read_text_operand(rt);
  const int64_t transparent = read_trunc_operand(rt);
  FormObject& form = object_as<FormObject>(rt, kFormKind, call.index);
  if (from_resource)
    bitmap.load(resource);
  else
    bitmap.load_file(file);
  SetWindowRgn(form.form.handle(), region_of(bitmap, transparent), TRUE);
}

}  // namespace

void form_picture(const MemberCall& call) {
  static constexpr struct {
    uint8_t member;
    CanvasOp op;
  } kOps[] = {{58, CanvasOp::Draw},
              {60, CanvasOp::CopyRect},
              {62, CanvasOp::StretchDraw},
              {63, CanvasOp::TextRect}};
  if (call.member == 70) {
    shape_window(call);
    return;
  }
  for (const auto& row : kOps)
    if (row.member == call.member) {
      FormObject& f = object_as<FormObject>(call.rt, kFormKind, call.index);
      canvas_operation(call.rt, f.canvas(), row.op);
      return;
    }
}

}  // namespace tailrun
