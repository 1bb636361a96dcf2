/*
 * Keeps the runtime-wide picture hand-over and turns operands into pictures, icons, rectangles and
 * fonts. The graphics state is made on first use; select_picture and select_glyph record what a
 * query named, select_graphic reads that record back, and scratch_bitmap clears the glyph so the
 * scratch bitmap answers instead. The stream helpers move bitmap files through stream objects
 * using the size in the file header. The rest resolve object names to surfaces, canvases, Rect
 * records and fonts, raising an invalid-cast error for the wrong kind.
 */
#include <algorithm>
#include <cstring>

#include "base/error.hpp"
#include "eval/evaluator.hpp"
#include "image/resources.hpp"
#include "objects/forms/form_object.hpp"
#include "objects/gui_state.hpp"
#include "objects/member_operands.hpp"
#include "services/canvas/graphics.hpp"
#include "services/streams/byte_stream.hpp"
#include "store/value.hpp"
#include "ui/icon.hpp"

namespace tailrun {

GraphicsState& graphics_of(Runtime& rt) {
  ObjectModel& model = objects_of(rt);
  if (!model.graphics) model.graphics = std::make_unique<GraphicsState>();
  return *model.graphics;
}

void select_picture(Runtime& rt, uint8_t kind, int32_t index) {
  GraphicsState& g = graphics_of(rt);
  g.last_kind = kind;
  g.last_index = index;
}

void select_glyph(Runtime& rt, uint8_t kind, const ui::Bitmap& glyph) {
  GraphicsState& g = graphics_of(rt);
  g.last_kind = kind;
  // last_index is left as it was; only bitmaps and images use it.
  g.selected = &glyph;
}

const ui::Bitmap& select_graphic(Runtime& rt) {
  GraphicsState& g = graphics_of(rt);
  // The object is looked up on each call, so the picture follows the object's current contents.
  if (g.last_kind == kBitmapKind || g.last_kind == kImageKind) {
    auto* surface = dynamic_cast<SurfaceObject*>(&object_at(rt, g.last_kind, g.last_index));
    if (surface == nullptr || surface->picture() == nullptr) raise_invalid_cast();
    return *surface->picture();
  }
  return g.selected != nullptr ? *g.selected : g.scratch;
}

ui::Bitmap& scratch_bitmap(Runtime& rt) {
  GraphicsState& g = graphics_of(rt);
  g.selected = nullptr;
  return g.scratch;
}

HICON last_icon(Runtime& rt) { return gui_state(rt).last_icon.handle(); }

void set_last_icon(Runtime& rt, HICON icon) { gui_state(rt).last_icon.assign(icon); }

HICON take_icon_operand(Runtime& rt) {
  ui::Icon icon;
  read_icon_operand(rt, icon);
  // release hands ownership to the caller, so the local icon does not free it.
  return icon.release();
}

void read_picture_operand(Runtime& rt, ui::Bitmap& target) {
  const Value v = eval_value(rt);
  if (v.is_string) {
    target.load_file(v.text);
    return;
  }
  target.assign(select_graphic(rt));
}

std::vector<uint8_t> resource_bytes(Runtime& rt, int r) {
  const int32_t position = resource_position(rt, r);
  // Position 0 means the program image has no such resource.
  if (position == 0) raise("Resource " + std::to_string(r) + " does not exist");
  return read_resource_at(rt, position).bytes();
}

void load_bitmap_from_stream(Runtime& rt, const ObjectName& name, ui::Bitmap& target) {
  ByteStream* stream = stream_named(rt, name);
  if (stream == nullptr) return;
  // The file header gives the size of the whole file.
  std::vector<uint8_t> bytes(14);
  // A short read leaves fewer than 14 bytes, and the size then stays 0.
  bytes.resize(static_cast<size_t>(stream->read(bytes.data(), 14)));
  uint32_t size = 0;
  // Bytes 2 to 5 of the header hold the file size.
  if (bytes.size() == 14) std::memcpy(&size, bytes.data() + 2, 4);
  // The size less the header, capped at the stream's size: a header giving 1078 on a 500-byte
  // stream asks for 500.
  const int64_t rest = std::min<int64_t>(size > 14 ? size - 14 : 0, stream->size());
  bytes.resize(14 + static_cast<size_t>(rest));
  // Trims to what the stream actually delivered.
  bytes.resize(14 + static_cast<size_t>(stream->read(bytes.data() + 14, rest)));
  target.load(bytes);
}

void save_bitmap_to_stream(Runtime& rt, const ObjectName& name, const ui::Bitmap& source) {
  ByteStream* stream = stream_named(rt, name);
  if (stream == nullptr) return;
  const std::vector<uint8_t> bytes = source.save();
  stream->write_all(bytes.data(), static_cast<int64_t>(bytes.size()));
}

SurfaceObject& surface_named(Runtime& rt, const ObjectName& name) {
  auto* surface = dynamic_cast<SurfaceObject*>(&object_at(rt, name.kind, name.index));
  if (surface == nullptr) raise_invalid_cast();
  return *surface;
}

ui::Canvas& canvas_named(Runtime& rt, const ObjectName& name) {
  // Forms take their own path; every other kind must be a SurfaceObject.
  if (name.kind == kFormKind) return object_as<FormObject>(rt, kFormKind, name.index).canvas();
  return surface_named(rt, name).canvas();
}

RECT read_rect_operand(Runtime& rt) {
  const ObjectName name = read_object_argument(rt, false);
  if (name.kind != kRectKind) raise_invalid_cast();
  if (name.index < 0 || name.index >= kSingleObjects)
    raise("Record index " + std::to_string(name.index) + " is outside 0 to 50");
  int32_t v[4];
  // The record's first 16 bytes are read as four int32 values: left, top, right, bottom.
  std::memcpy(v, objects_of(rt).records.rects[static_cast<size_t>(name.index)].data(), sizeof v);
  return RECT{v[0], v[1], v[2], v[3]};
}

HFONT font_handle(Font& font) {
  // The font's handle passes through int32_t and back up to pointer width.
  return reinterpret_cast<HFONT>(static_cast<intptr_t>(static_cast<int32_t>(font.handle())));
}

void read_font_reference(Runtime& rt, Font& into) {
  const ObjectName name = read_object_reference(rt);
  // A reference to no object leaves `into` unchanged.
  if (name.kind == 0 && name.index == 0) return;
  Font& from = object_as<FontObject>(rt, kFontKind, name.index).font;
  into.color = from.color;
  into.set_name(from.name());
  into.set_size(from.size());
  into.set_style(from.style());
  into.charset = from.charset;
  into.pitch = from.pitch;
}

}  // namespace tailrun
