// The Linux host has no screen fonts and no font handles.
#include "os/font.hpp"

namespace tailrun::os {

std::vector<std::string> screen_font_names() { return {}; }
int32_t screen_pixels_per_inch() { return 96; }
uint32_t create_font_handle(const FontDescription&) { return 0; }
void delete_font_handle(uint32_t) {}
bool describe_font_handle(uint32_t, FontDescription&) { return false; }

}  // namespace tailrun::os
