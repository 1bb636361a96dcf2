// Fonts: the attributes the platform's font class keeps (colour, name, size,
// style, character set, pitch, handle), the font members 0 to 13 that the
// Font kind answers directly and that visual kinds answer as members 200 to
// 213, and the Font kind's objects.
#pragma once

#include <cstdint>
#include <string>

#include "objects/object_model.hpp"
#include "runtime/runtime.hpp"
#include "store/value.hpp"

namespace tailrun {

inline constexpr int32_t kWindowTextColor = -16777208;  // the system colour of window text

// Style bits, numbered as the style members number them.
enum FontStyle : uint8_t { kBold = 1, kItalic = 2, kUnderline = 4, kStrikeOut = 8 };

class Font {
 public:
  Font() = default;
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  int32_t color = kWindowTextColor;
  uint8_t charset = 1;  // the default character set
  uint8_t pitch = 0;    // the default pitch

  const std::string& name() const { return name_; }
  void set_name(std::string name);
  int32_t size() const;  // in points, from the height at the screen's resolution
  void set_size(int32_t points);
  uint8_t style() const { return style_; }
  void set_style(uint8_t style);
  // The system's handle of a font with these attributes (0 where there are
  // none); setting one takes its attributes over.
  uint32_t handle();
  void set_handle(uint32_t handle);
  // Takes over `other`'s attributes; later changes of `other` do not follow.
  void assign(const Font& other);

 private:
  void changed();  // a new handle is made when one is asked for next

  std::string name_ = "MS Sans Serif";
  int32_t height_ = -11;  // 8 points at 96 pixels per inch
  uint8_t style_ = 0;
  uint32_t handle_ = 0;
};

// Font member m (0 to 13): the statement side reads its operands and sets
// the attribute, the query side reads its operands and answers.
void set_font_member(Runtime& rt, Font& font, uint8_t m);
Value get_font_member(Runtime& rt, Font& font, uint8_t m);

class FontObject final : public Object {
 public:
  FontObject() : Object(kFontKind) {}
  Font font;
};

}  // namespace tailrun
