// Pictures and drawing surfaces as members name them: SelectGraphic, the
// picture operand, the scratch bitmap, the canvases that Rect and surface
// operands name, and the Rect records. Windows only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "objects/font.hpp"
#include "objects/member_operands.hpp"
#include "objects/object_model.hpp"
#include "runtime/runtime.hpp"
#include "services/canvas/graphics_state.hpp"
#include "ui/bitmap.hpp"

namespace tailrun {

GraphicsState& graphics_of(Runtime& rt);

// The picture-selecting queries of images and bitmaps.
void select_picture(Runtime& rt, uint8_t kind, int32_t index);
// A query that hands over a picture it owns (a button's glyph): drawing
// members read it; nothing writes to it.
void select_glyph(Runtime& rt, uint8_t kind, const ui::Bitmap& glyph);
// SelectGraphic(): the Bitmap or Image named last, else the selected glyph,
// else the scratch bitmap.
const ui::Bitmap& select_graphic(Runtime& rt);
// The scratch bitmap, made the selection, for a member to load into.
ui::Bitmap& scratch_bitmap(Runtime& rt);

// LastIcon (kept with the form kinds' state, objects/gui_state.hpp): icon
// queries leave a copy of their icon there; icon operands and image lists
// take copies of it.
HICON last_icon(Runtime& rt);
void set_last_icon(Runtime& rt, HICON icon);
// The icon operand as a handle the caller owns: a file name loads the icon
// file, a number (the value of an icon query) gives a copy of LastIcon.
HICON take_icon_operand(Runtime& rt);

// The picture operand: a file name loads the file, a number (the value of a
// selecting query) copies SelectGraphic().
void read_picture_operand(Runtime& rt, ui::Bitmap& target);
// The bytes of resource block r of the program image; a clear error when
// the image has no such resource.
std::vector<uint8_t> resource_bytes(Runtime& rt, int r);
// Loads a bitmap file from a stream at its position (the stream moves past
// it); a name that is not a stream loads nothing.
void load_bitmap_from_stream(Runtime& rt, const ObjectName& stream, ui::Bitmap& target);
void save_bitmap_to_stream(Runtime& rt, const ObjectName& stream, const ui::Bitmap& source);

// An object that programs draw on: a canvas with its font, and the size of
// the picture that rotate turns.
class SurfaceObject : public Object {
 public:
  using Object::Object;
  virtual ui::Canvas& canvas() = 0;
  virtual SIZE extent() = 0;
  // The picture SelectGraphic hands over when a query selected this object;
  // null for surfaces without one.
  virtual ui::Bitmap* picture() { return nullptr; }
};

// The surface an object argument names; "Invalid class typecast" for an
// object that is not one.
SurfaceObject& surface_named(Runtime& rt, const ObjectName& name);
// The canvas of a surface, or of a form.
ui::Canvas& canvas_named(Runtime& rt, const ObjectName& name);

// Reads a Rect operand (kind, tag, index) and answers that record's rectangle.
RECT read_rect_operand(Runtime& rt);

// The font handle a canvas draws with for `font`.
HFONT font_handle(Font& font);
// Copies the attributes of the Font object an object reference names (none
// for a reference to no object).
void read_font_reference(Runtime& rt, Font& into);

}  // namespace tailrun
