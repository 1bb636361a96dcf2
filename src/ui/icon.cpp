#include "ui/icon.hpp"

#include <cstring>
#include <fstream>
#include <iterator>

#include "base/error.hpp"

namespace tailrun::ui {

namespace {

[[noreturn]] void invalid() { raise("Icon image is not valid"); }

}  // namespace

// An icon file: a 6-byte header (0, type 1, count), then 16-byte entries
// whose last two fields are the picture's size and offset.
HICON load_icon(const std::vector<uint8_t>& b) {
  if (b.size() < 22 || b[0] != 0 || b[1] != 0 || b[2] != 1 || b[3] != 0 || (b[4] == 0 && b[5] == 0))
    invalid();
  uint32_t size = 0, offset = 0;
  std::memcpy(&size, b.data() + 14, 4);
  std::memcpy(&offset, b.data() + 18, 4);
  if (offset > b.size() || size > b.size() - offset || size < 40) invalid();
  std::vector<uint8_t> picture(b.begin() + offset, b.begin() + offset + size);
  HICON icon =
      CreateIconFromResourceEx(picture.data(), size, TRUE, 0x00030000, b[6], b[7], LR_DEFAULTCOLOR);
  if (icon == nullptr) invalid();
  return icon;
}

HICON load_icon_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) raise("Cannot open file \"" + path + "\"");
  return load_icon(std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {}));
}

SIZE icon_size(HICON icon) {
  ICONINFO parts{};
  if (icon == nullptr || !GetIconInfo(icon, &parts)) return SIZE{0, 0};
  BITMAP info{};
  GetObjectA(parts.hbmColor != nullptr ? parts.hbmColor : parts.hbmMask, sizeof info, &info);
  const SIZE size{info.bmWidth, parts.hbmColor != nullptr ? info.bmHeight : info.bmHeight / 2};
  if (parts.hbmColor != nullptr) DeleteObject(parts.hbmColor);
  if (parts.hbmMask != nullptr) DeleteObject(parts.hbmMask);
  return size;
}

}  // namespace tailrun::ui
