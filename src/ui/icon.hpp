// An icon: empty, or one image of an icon file (.ico) made into a system
// icon. Loading reads the file's directory and takes the image that fits
// the system's icon size best; every icon owns its handle, so copies are
// independent of the icon they were taken from.
#pragma once

#include <windows.h>

#include <cstdint>
#include <span>
#include <string>

namespace tailrun::ui {

class Icon {
 public:
  Icon() = default;
  ~Icon() { clear(); }
  Icon(const Icon&) = delete;
  Icon& operator=(const Icon&) = delete;

  HICON handle() const { return handle_; }
  bool empty() const { return handle_ == nullptr; }
  void clear();
  // Raises "Icon image is not valid" for data that holds no usable icon.
  void load(std::span<const uint8_t> ico);
  // Raises "Cannot open file ..." when the file cannot be read.
  void load_file(const std::string& path);
  // Takes a copy of `other`'s image (empty when it is empty).
  void assign(const Icon& other);
  // Takes a copy of the icon `handle` (empty for none); the caller keeps it.
  void assign(HICON handle);
  // Gives up the handle to the caller, who then owns it; the icon is empty.
  HICON release();

 private:
  void replace(HICON handle);
  HICON handle_ = nullptr;
};

// The icon of an icon file's bytes or of an icon file, as Icon::load and
// Icon::load_file read them, owned by the caller (DestroyIcon).
HICON load_icon(std::span<const uint8_t> ico);
HICON load_icon_file(const std::string& path);
// The size of an icon's picture; 0 by 0 for none.
SIZE icon_size(HICON icon);

}  // namespace tailrun::ui
