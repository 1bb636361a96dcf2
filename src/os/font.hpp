// Fonts of the system: the names of the installed screen fonts, and font
// handles made from a description or described from a handle. Where the
// system has no fonts of its own (the Linux host), the list is empty and no
// handles are made.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tailrun::os {

struct FontDescription {
  std::string name;
  int32_t height = 0;  // in pixels; negative for the character height
  bool bold = false, italic = false, underline = false, strike_out = false;
  uint8_t charset = 1;
  uint8_t pitch = 0;
};

// The installed screen fonts, sorted by name.
std::vector<std::string> screen_font_names();

// The screen's pixels per inch (96 where there is no screen).
int32_t screen_pixels_per_inch();

// A new font handle for the description; 0 where the system has none.
uint32_t create_font_handle(const FontDescription& font);
void delete_font_handle(uint32_t handle);
// Describes the font of a handle; false when it is not one.
bool describe_font_handle(uint32_t handle, FontDescription& out);

}  // namespace tailrun::os
