// A canvas: drawing with a pen, a brush and a font on a device context,
// which is either the one a paint message gives (attached for its length)
// or the window's own, taken for each operation. The settings stay between
// operations, as programs expect.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace tailrun::ui {

// A colour value as programs give it: 0x00BBGGRR, or a system colour with
// the high bit set and the colour's index in the low byte.
COLORREF color_to_rgb(int32_t color);

class Bitmap;

class Canvas {
 public:
  explicit Canvas(HWND window = nullptr) : window_(window) {}
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  void set_window(HWND window) { window_ = window; }
  // The device context the canvas draws on: the attached one, else one of
  // the window's kept until the canvas goes. Setting one attaches it.
  HDC handle();
  void set_handle(HDC dc) { attach(dc); }
  // Draws into `dc` until detach() (a paint message's context).
  void attach(HDC dc) { attached_ = dc; }
  void detach() { attached_ = nullptr; }

  COLORREF pen_color = 0;
  COLORREF brush_color = 0xFFFFFF;
  bool brush_clear = false;
  COLORREF font_color = 0;
  int copy_mode = SRCCOPY;
  void set_font(HFONT font) { font_ = font; }  // not owned

  void text_out(int x, int y, const std::string& text);
  int text_width(const std::string& text);
  int text_height(const std::string& text);
  // The line to (x2, y2) and the end point itself.
  void line(int x1, int y1, int x2, int y2);
  void ellipse(int x1, int y1, int x2, int y2);
  void round_rect(int x1, int y1, int x2, int y2, int w, int h);
  void frame_rect(RECT r);  // with the brush colour
  void fill_rect(RECT r);
  void flood_fill(int x, int y, COLORREF surface);  // with the brush colour
  void set_pixel(int x, int y, COLORREF c);
  COLORREF pixel(int x, int y);  // CLR_INVALID outside
  // Copies `from` of `source` onto `to`, stretched, with the copy mode.
  void copy_rect(RECT to, Canvas& source, RECT from);
  // Draws the bitmap at (x, y), or stretched into `to`, with the copy mode.
  void draw(int x, int y, const Bitmap& bitmap);
  void stretch_draw(RECT to, const Bitmap& bitmap);
  // Copies the top-left `width` by `height` pixels into `into` as they are.
  void copy_to(Bitmap& into, int width, int height);
  // Writes the text at (x, y) clipped to `r`; a solid brush fills `r` first.
  void text_rect(RECT r, int x, int y, const std::string& text);

 private:
  class Context;
  HWND window_;
  HDC attached_ = nullptr;
  HDC window_dc_ = nullptr;  // handed out by handle()
  HFONT font_ = nullptr;
};

}  // namespace tailrun::ui
