// The ImageList members on the common controls' image list.
#include "base/error.hpp"
#include "base/numeric.hpp"
#include "eval/evaluator.hpp"
#include "objects/member_operands.hpp"
#include "services/canvas/graphics.hpp"
#include "services/canvas/image_list_object.hpp"
#include "services/canvas/surface_actions.hpp"
#include "ui/icon.hpp"
#include "ui/message_box.hpp"

namespace tailrun {

namespace {

// A colour code equal to this value means no colour. ImageListObject starts its background and
// blend at it, and color_of turns it into CLR_NONE.
constexpr int32_t kNone = 0x1FFFFFFF;
constexpr char kAddFailed[] = "Trying to add to ImageList: Invalid image size";
constexpr char kInsertFailed[] = "Trying to insert into ImageList: Invalid image size or index";

ImageListObject& list_of(const MemberCall& call) {
  return object_as<ImageListObject>(call.rt, kImageListKind, call.index);
}

Value number(double v) { return Value::from_number(v); }

COLORREF color_of(int32_t color) { return color == kNone ? CLR_NONE : ui::color_to_rgb(color); }

// An icon that goes when the statement ends.
struct OwnedIcon {
  // Null means there is nothing to destroy.
  HICON icon = nullptr;
  ~OwnedIcon() {
    if (icon != nullptr) DestroyIcon(icon);
  }
};

// An addition or insertion the list rejects says so in a message box, and
// the program goes on; so does one whose picture cannot be loaded.
void report(bool done, const char* message) {
  if (!done) ui::show_message(message);
}

// The member code decides three things: whether this is an insertion (15 to 18), whether it is an
// icon (10, 12, 16, 18) and whether it comes from a resource (9, 10, 15, 16). So 17 inserts a
// bitmap file with a mask colour. Operands are read in a fixed order, with a separator byte
// skipped after each: the index, then the resource byte or evaluated name, then the mask colour.
void add_or_insert(Runtime& rt, ui::ImageList& list, uint8_t member) {
  const bool insert = member >= 15;
  const bool icon = member == 10 || member == 12 || member == 16 || member == 18;
  const bool from_resource = member == 9 || member == 10 || member == 15 || member == 16;
  int32_t index = 0;
  skip_byte(rt);
  if (insert) {
    index = read_trunc_operand(rt);
    skip_byte(rt);
  }
  int resource = 0;
  Value name;
  if (from_resource)
    resource = rt.code.u8();
  else
    name = eval_value(rt);
  skip_byte(rt);
  COLORREF mask = 0;
  if (!icon) {
    mask = ui::color_to_rgb(read_trunc_operand(rt));
    skip_byte(rt);
  }
  // The loading step: a missing name (or a number for the insertions) loads nothing.
  const bool load = from_resource || (name.is_string && !name.text.empty());
  bool done = false;
  try {
    if (icon) {
      OwnedIcon loaded;
      if (load) {
        loaded.icon = from_resource ? ui::load_icon(resource_bytes(rt, resource))
                                    : ui::load_icon_file(name.text);
        set_last_icon(rt, loaded.icon);
      }
      // The list is given LastIcon. When nothing was loaded, this is whatever icon LastIcon held
      // before.
      HICON last = last_icon(rt);
      done = insert ? list.insert(index, last) : list.add(last);
    } else {
      // Bitmaps go through the shared scratch bitmap. If nothing loads, its existing content is
      // added.
      ui::Bitmap& scratch = scratch_bitmap(rt);
      if (from_resource)
        scratch.load(resource_bytes(rt, resource));
      else if (load)
        scratch.load_file(name.text);
      done = insert ? list.insert(index, scratch, mask) : list.add(scratch, mask);
    }
  } catch (const RuntimeError&) {
    // A RuntimeError from loading or adding counts as a failure and is reported instead of
    // propagating.
    done = false;
  }
  report(done, insert ? kInsertFailed : kAddFailed);
}

}  // namespace

void image_list_set(const MemberCall& call) {
  Runtime& rt = call.rt;
  ImageListObject& o = list_of(call);
  ui::ImageList& list = o.list;
  switch (call.member) {
    case 0:
      // The object keeps the program's number so a query returns it as given, including the none
      // value. The list gets the converted COLORREF.
      o.background = read_trunc_operand(rt);
      list.background = color_of(o.background);
      return;
    case 1:
      o.blend = read_trunc_operand(rt);
      list.blend = color_of(o.blend);
      return;
    case 3:
      list.drawing_style = read_trunc_operand(rt) & 0xFF;
      return;
    case 4:
      // Height and width each keep the other dimension.
      list.set_size(list.width(), read_trunc_operand(rt));
      return;
    case 5:
      list.set_size(read_trunc_operand(rt), list.height());
      return;
    case 6:
      list.image_type = read_trunc_operand(rt) & 0xFF;
      return;
    case 7:
      list.set_masked((read_trunc_operand(rt) & 0xFF) != 0);
      return;
    case 8:
      o.share_images = static_cast<uint8_t>(read_trunc_operand(rt) & 0xFF);
      return;
    case 9:
    case 10:
    case 11:
    case 12:
    case 15:
    case 16:
    case 17:
    case 18:
      add_or_insert(rt, list, call.member);
      return;
    case 13:
      list.clear();
      return;
    case 14:
      list.remove(read_trunc_operand(rt));
      return;
    case 21:
      // The operand number is reinterpreted as an image-list handle.
      list.set_handle(reinterpret_cast<HIMAGELIST>(static_cast<intptr_t>(read_trunc_operand(rt))));
      return;
    case 22: {
      // Operands are surface, x, y and index, each followed by a separator byte. The surface is
      // looked up by name and its device context is drawn on.
      const ObjectName surface = read_object_argument(rt);
      skip_byte(rt);
      const int32_t x = read_trunc_operand(rt);
      skip_byte(rt);
      const int32_t y = read_trunc_operand(rt);
      skip_byte(rt);
      const int32_t index = read_trunc_operand(rt);
      skip_byte(rt);
      list.draw(canvas_named(rt, surface).handle(), x, y, index);
      return;
    }
    default:
      return;
  }
}

Value image_list_get(const MemberCall& call) {
  Runtime& rt = call.rt;
  ImageListObject& o = list_of(call);
  const ui::ImageList& list = o.list;
  switch (call.member) {
    case 0:
      return number(o.background);
    case 1:
      return number(o.blend);
    case 2:
      return number(list.count());
    case 3:
      return number(list.drawing_style);
    case 4:
      return number(list.height());
    case 5:
      return number(list.width());
    case 6:
      return number(list.image_type);
    case 7:
      return number(list.masked() ? 1 : 0);
    case 8:
      return number(o.share_images);
    case 19: {
      // Copies image round32(index) into the scratch bitmap and marks the image list as the last
      // graphics kind. It answers the index as given, without rounding.
      const double index = read_number_operand(rt);
      list.get_bitmap(round32(index), scratch_bitmap(rt));
      graphics_of(rt).last_kind = kImageListKind;
      return number(index);
    }
    case 20: {
      const double index = read_number_operand(rt);
      // OwnedIcon destroys the extracted icon when the query returns. set_last_icon receives it
      // before then.
      OwnedIcon icon{list.get_icon(round32(index))};
      set_last_icon(rt, icon.icon);
      return number(index);
    }
    case 21:
      return number(static_cast<int32_t>(reinterpret_cast<intptr_t>(list.handle())));
    default:
      return number(0);
  }
}

}  // namespace tailrun
