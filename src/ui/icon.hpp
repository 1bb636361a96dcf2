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

 private:
  void replace(HICON handle);
  HICON handle_ = nullptr;
};

}  // namespace tailrun::ui
