/*
 * Keeps a font's settings (name, a negative pixel height, four style bits, color, charset and
 * pitch) and builds the system font handle from them only when handle() asks for it. Setting the
 * name, size or style, adopting a handle or assigning another font calls changed(), which deletes
 * the held handle so that the next handle() call builds a fresh one. The destructor deletes the
 * last handle. set_font_member and get_font_member run the statement and query side of each member
 * code, and the row table routes every Font member call to them through font_of.
 */
#include "objects/font.hpp"

#include <cmath>
#include <vector>

#include "objects/member_operands.hpp"
#include "objects/member_tables.hpp"
#include "os/font.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

namespace {

// a * b / c rounded to the nearest integer, halves away from zero.
int32_t mul_div(int32_t a, int32_t b, int32_t c) {
  // The product is taken in double so that a * b cannot overflow int32. std::lround rounds halves
  // away from zero, so 10 * 96 / 72 = 13.33 gives 13.
  const double v = static_cast<double>(a) * b / c;
  return static_cast<int32_t>(std::lround(v));
}

// Style numbers 0 to 3 give bits 1, 2, 4 and 8. Any other number gives 0, so adding or removing it
// leaves the style as it is.
uint8_t style_bit(int32_t v) { return v >= 0 && v <= 3 ? static_cast<uint8_t>(1 << v) : 0; }

}  // namespace

Font::~Font() { os::delete_font_handle(handle_); }

void Font::changed() {
  // Zeroing handle_ marks that no handle is held, so the next handle() call builds one from the
  // current settings.
  os::delete_font_handle(handle_);
  handle_ = 0;
}

void Font::set_name(std::string name) {
  name_ = std::move(name);
  changed();
}

// Turns the stored negative pixel height back into points. At 96 pixels per inch a height of -13
// gives -mul_div(-13, 72, 96) = -round(-9.75) = 10.
int32_t Font::size() const { return -mul_div(height_, 72, os::screen_pixels_per_inch()); }

void Font::set_size(int32_t points) {
  // At 96 pixels per inch, 10 points gives -round(13.33) = -13 and 11 points gives -round(14.67) =
  // -15.
  height_ = -mul_div(points, os::screen_pixels_per_inch(), 72);
  changed();
}

void Font::set_style(uint8_t style) {
  // Only the four style bits are kept.
  style_ = style & 15;
  changed();
}

uint32_t Font::handle() {
  // A handle is built only here, on the first call after a change.
  if (handle_ == 0) {
    os::FontDescription d;
    d.name = name_;
    d.height = height_;
    d.bold = style_ & kBold;
    d.italic = style_ & kItalic;
    d.underline = style_ & kUnderline;
    d.strike_out = style_ & kStrikeOut;
    d.charset = charset;
    d.pitch = pitch;
    handle_ = os::create_font_handle(d);
  }
  return handle_;
}

void Font::set_handle(uint32_t handle) {
  os::FontDescription d;
  // A handle the system cannot describe is ignored, and the font and its old handle stay as they
  // were.
  if (!os::describe_font_handle(handle, d)) return;
  changed();
  name_ = d.name;
  height_ = d.height;
  style_ = static_cast<uint8_t>((d.bold ? kBold : 0) | (d.italic ? kItalic : 0) |
                                (d.underline ? kUnderline : 0) | (d.strike_out ? kStrikeOut : 0));
  charset = d.charset;
  pitch = d.pitch;
  // The adopted handle is held like a built one, so the next change or the destructor deletes it.
  handle_ = handle;
}

void Font::assign(const Font& other) {
  // Without this guard, assigning a font to itself would delete its handle for nothing.
  if (&other == this) return;
  color = other.color;
  charset = other.charset;
  pitch = other.pitch;
  name_ = other.name_;
  height_ = other.height_;
  style_ = other.style_;
  // The other font's handle is not shared; this font builds its own on its next handle() call.
  changed();
}

void set_font_member(Runtime& rt, Font& font, uint8_t m) {
  switch (m) {
    case 0:
      font.color = read_trunc_operand(rt);
      return;
    case 1:
      font.set_name(read_text_operand(rt));
      return;
    case 2:
      font.set_size(read_trunc_operand(rt));
      return;
    case 3:  // each style is read, set and written back in turn
      // Each expression of the list adds one style.
      read_expression_list(
          rt, [&] { font.set_style(font.style() | style_bit(read_trunc_operand(rt))); });
      return;
    case 4:
      read_expression_list(rt, [&] {
        font.set_style(font.style() & static_cast<uint8_t>(~style_bit(read_trunc_operand(rt))));
      });
      return;
    case 5:
      // As statements, these query-only members read their operands and drop them.
      skip_expression(rt);
      return;
    case 6:
      skip_expression(rt);
      skip_expression(rt);
      return;
    case 7:
      font.set_handle(static_cast<uint32_t>(read_trunc_operand(rt)));
      return;
    case 8:
      font.charset = static_cast<uint8_t>(read_trunc_operand(rt));
      return;
    case 9:
      font.pitch = static_cast<uint8_t>(read_trunc_operand(rt));
      return;
    case 10:
    case 11:
    case 12:
    case 13: {
      // Codes 10 to 13 stand for style numbers 0 to 3.
      const uint8_t bit = style_bit(m - 10);
      const bool on = read_number_operand(rt) != 0;
      font.set_style(on ? font.style() | bit : font.style() & static_cast<uint8_t>(~bit));
      return;
    }
    default:
      return;
  }
}

Value get_font_member(Runtime& rt, Font& font, uint8_t m) {
  switch (m) {
    case 0:
      return Value::from_number(font.color);
    case 1:
      return Value::from_text(font.name());
    case 2:
      return Value::from_number(font.size());
    case 5:
      return Value::from_number(static_cast<double>(os::screen_font_names().size()));
    case 6: {
      const int32_t i = read_round_operand(rt);
      const std::vector<std::string> names = os::screen_font_names();
      // An index outside the installed font list raises an error instead of giving text.
      if (i < 0 || i >= static_cast<int64_t>(names.size())) raise_list_index(i);
      return Value::from_text(names[static_cast<size_t>(i)]);
    }
    case 7:
      // Asking for the handle builds one when none is held.
      return Value::from_number(static_cast<int32_t>(font.handle()));
    case 8:
      return Value::from_number(font.charset);
    case 9:
      return Value::from_number(font.pitch);
    case 10:
    case 11:
    case 12:
    case 13:
      return Value::from_number((font.style() & style_bit(m - 10)) ? 1 : 0);
    default:
      return Value::from_number(0);  // the style lists (3, 4) and other codes have no value
  }
}

namespace {

Font& font_of(const MemberCall& call) {
  return object_as<FontObject>(call.rt, call.kind, call.index).font;
}
void font_statement(const MemberCall& call) {
  set_font_member(call.rt, font_of(call), call.member);
}
Value font_query(const MemberCall& call) {
  return get_font_member(call.rt, font_of(call), call.member);
}
Value no_value(const MemberCall&) { return Value::from_number(0); }

constexpr MemberInfo kFontRows[] = {
    {0, "color", "n", font_statement, "", font_query},
    {1, "name", "t", font_statement, "", font_query},
    {2, "size", "n", font_statement, "", font_query},  // points
    {3, "addstyle", "l", font_statement, "",
     font_query},  // 0 bold, 1 italic, 2 underline, 3 strike-out
    {4, "removestyle", "l", font_statement, "", font_query},
    {5, "fontcount", "x", font_statement, "", font_query},   // installed screen fonts
    {6, "fontname", "xx", font_statement, "n", font_query},  // screen font i
    {7, "handle", "n", font_statement, "", font_query},
    {8, "charset", "n", font_statement, "", font_query},
    {9, "pitch", "n", font_statement, "", font_query},
    {10, "bold", "n", font_statement, "", font_query},
    {11, "italic", "n", font_statement, "", font_query},
    {12, "underline", "n", font_statement, "", font_query},
    {13, "strikeout", "n", font_statement, "", font_query},
};

static_assert(member_codes_unique(kFontRows));

}  // namespace

// Codes above 13 answer a number, as the two style lists do.
const MemberTable kFontMembers = make_member_table(kFontRows, no_value);

}  // namespace tailrun
