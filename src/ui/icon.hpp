// Icons: loaded from icon files or their bytes, and measured. The caller
// owns the icons these return (DestroyIcon).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tailrun::ui {

// The first picture of an icon file's bytes; raises "Icon image is not
// valid" for bytes that hold none.
HICON load_icon(const std::vector<uint8_t>& bytes);
HICON load_icon_file(const std::string& path);
SIZE icon_size(HICON icon);

}  // namespace tailrun::ui
