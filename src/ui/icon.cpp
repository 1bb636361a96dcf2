#include "ui/icon.hpp"

#include <cstdlib>
#include <vector>

#include "base/error.hpp"
#include "ui/file_bytes.hpp"

namespace tailrun::ui {

namespace {

// The parts of an .ico file we read: a 6-byte header (reserved 0, type 1,
// count) and 16 bytes per image (width, height, colours, reserved, planes,
// bits per pixel, byte count, offset), little-endian.
struct Entry {
  int width;
  int height;
  int bits;
  uint32_t size;
  uint32_t offset;
};

uint16_t u16_at(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

uint32_t u32_at(std::span<const uint8_t> b, size_t at) {
  return u16_at(b, at) | (static_cast<uint32_t>(u16_at(b, at + 2)) << 16);
}

[[noreturn]] void raise_invalid() { raise("Icon image is not valid"); }

// The entry closest to the system's icon size, the deepest colours first
// among equals; raises when no entry lies inside the data.
Entry best_entry(std::span<const uint8_t> ico) {
  if (ico.size() < 6 || u16_at(ico, 0) != 0 || u16_at(ico, 2) != 1) raise_invalid();
  const size_t count = u16_at(ico, 4);
  const int want = GetSystemMetrics(SM_CXICON);
  bool found = false;
  Entry best{};
  for (size_t i = 0; i < count && 6 + 16 * (i + 1) <= ico.size(); ++i) {
    const size_t at = 6 + 16 * i;
    Entry e{ico[at] == 0 ? 256 : ico[at], ico[at + 1] == 0 ? 256 : ico[at + 1], u16_at(ico, at + 6),
            u32_at(ico, at + 8), u32_at(ico, at + 12)};
    if (e.size < 40 || e.offset > ico.size() || e.size > ico.size() - e.offset) continue;
    const int distance = std::abs(e.width - want), best_distance = std::abs(best.width - want);
    if (!found || distance < best_distance || (distance == best_distance && e.bits > best.bits)) {
      best = e;
      found = true;
    }
  }
  if (!found) raise_invalid();
  return best;
}

}  // namespace

void Icon::clear() { replace(nullptr); }

void Icon::replace(HICON handle) {
  if (handle_ != nullptr) DestroyIcon(handle_);
  handle_ = handle;
}

void Icon::load(std::span<const uint8_t> ico) {
  const Entry e = best_entry(ico);
  // The system reads the image from a buffer of its own: aligned, writable.
  std::vector<uint8_t> image(ico.begin() + e.offset, ico.begin() + e.offset + e.size);
  HICON icon = CreateIconFromResourceEx(image.data(), e.size, TRUE, 0x00030000, e.width, e.height,
                                        LR_DEFAULTCOLOR);
  if (icon == nullptr) raise_invalid();
  replace(icon);
}

void Icon::load_file(const std::string& path) {
  // Icon files are small; anything beyond 16 MiB is not one.
  const auto bytes = read_file_bytes(path, 16 << 20);
  if (!bytes) raise_invalid();
  load(*bytes);
}

void Icon::assign(const Icon& other) {
  if (&other == this) return;
  assign(other.handle_);
}

void Icon::assign(HICON handle) {
  if (handle != nullptr && handle == handle_) return;
  replace(handle == nullptr ? nullptr : CopyIcon(handle));
}

HICON Icon::release() {
  HICON handle = handle_;
  handle_ = nullptr;
  return handle;
}

HICON load_icon(std::span<const uint8_t> ico) {
  Icon icon;
  icon.load(ico);
  return icon.release();
}

HICON load_icon_file(const std::string& path) {
  Icon icon;
  icon.load_file(path);
  return icon.release();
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
