// An off-screen bitmap: 32-bit pixels in memory, a device context that holds
// them and a canvas drawing into it. It loads and saves the system's bitmap
// file format in the pixel format it was given, and keeps the transparency
// settings that drawing it elsewhere uses.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/canvas.hpp"

namespace tailrun::ui {

// Pixel formats, numbered as programs number them.
enum class PixelFormat : uint8_t {
  Device = 0,
  Bits1 = 1,
  Bits4 = 2,
  Bits8 = 3,
  Bits15 = 4,
  Bits16 = 5,
  Bits24 = 6,
  Bits32 = 7,
  Custom = 8,
};

class Bitmap {
 public:
  Bitmap();
  ~Bitmap();
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  // A new size keeps the pixels that still fit; new pixels are white.
  void set_size(int width, int height);
  HDC dc() const { return dc_; }
  HBITMAP handle() const { return bitmap_; }
  Canvas& canvas() { return canvas_; }
  // The pixels, top row first, 0x00RRGGBB each; null when empty. Drawing
  // through the canvas first finishes what the system still holds back.
  uint32_t* pixels();
  const uint32_t* pixels() const;

  PixelFormat pixel_format() const { return format_; }
  // Reduces the pixels to what the format holds. Raises "Invalid pixel
  // format" for a number that names none.
  void set_pixel_format(int format);
  bool monochrome() const { return format_ == PixelFormat::Bits1; }
  void set_monochrome(bool on);

  bool transparent = false;
  int transparent_mode = 0;  // 0: the bottom-left pixel's colour, 1: transparent_color
  COLORREF transparent_color() const;
  void set_transparent_color(COLORREF color);

  // The bitmap file format. load() raises "Bitmap image is not valid" for
  // bytes that are not a bitmap file; the bitmap is unchanged then.
  void load(const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> save() const;
  void load_file(const std::string& path);
  void save_file(const std::string& path) const;

  // Takes size, pixels and settings of another bitmap.
  void assign(const Bitmap& other);
  // Takes size and pixels of a bitmap the system made.
  void assign(HBITMAP other);
  // Becomes the icon's size and its picture, over white.
  void assign(HICON icon);

  // Draws this bitmap onto `dc` into `to` with the raster operation `rop`,
  // leaving out its transparent colour when it is transparent.
  void draw_to(HDC dc, RECT to, DWORD rop) const;

 private:
  void reset(int width, int height);

  int width_ = 0;
  int height_ = 0;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_bitmap_ = nullptr;
  uint32_t* bits_ = nullptr;
  Canvas canvas_;
  PixelFormat format_ = PixelFormat::Device;
  COLORREF transparent_color_ = 0;
};

}  // namespace tailrun::ui
