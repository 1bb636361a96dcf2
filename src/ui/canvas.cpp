/*
 * Drawing operations on a window or on a paint message's device context. Each operation builds a
 * Context on the stack, which picks the attached context or borrows the window's own, selects a
 * pen made from pen_color, a brush made from brush_color (or the stock null brush when brush_clear
 * is set) and the font, and puts back and frees them when it goes. The settings on the canvas
 * therefore take effect at each call, and no pen or brush outlives one. Bitmaps are drawn through
 * Bitmap::draw_to with copy_mode as the raster operation.
 */
#include "ui/canvas.hpp"

#include "ui/bitmap.hpp"

namespace tailrun::ui {

COLORREF color_to_rgb(int32_t color) {
  // A negative value has the high bit set: its low byte indexes the system colours, so a value
  // ending in 0x0F asks GetSysColor for index 15.
  if (color < 0) return GetSysColor(color & 0xFF);
  // Drops the top byte, so 0x01123456 gives 0x123456.
  return static_cast<COLORREF>(color) & 0xFFFFFF;
}

// The device context of one operation, with the canvas's pen, brush and font
// selected, put back as they were afterwards.
class Canvas::Context {
 public:
  explicit Context(Canvas& c) : canvas_(c) {
    // With no context to be had, every other handle stays null and the destructor does nothing.
    dc_ = c.attached_ != nullptr ? c.attached_ : GetDC(c.window_);
    if (dc_ == nullptr) return;
    pen_ = CreatePen(PS_SOLID, 1, c.pen_color);
    // The stock null brush is not deleted afterwards; only a brush made here is.
    brush_ = c.brush_clear ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
                           : CreateSolidBrush(c.brush_color);
    old_pen_ = SelectObject(dc_, pen_);
    old_brush_ = SelectObject(dc_, brush_);
    HFONT font =
        c.font_ != nullptr ? c.font_ : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    old_font_ = SelectObject(dc_, font);
  }
  ~Context() {
    if (dc_ == nullptr) return;
    SelectObject(dc_, old_pen_);
    SelectObject(dc_, old_brush_);
    SelectObject(dc_, old_font_);
    DeleteObject(pen_);
    if (!canvas_.brush_clear) DeleteObject(brush_);
    // Releases only a context this Context got itself, never the attached one.
    if (canvas_.attached_ == nullptr) ReleaseDC(canvas_.window_, dc_);
  }
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  HDC dc() const { return dc_; }
  HBRUSH brush() const { return brush_; }

 private:
  Canvas& canvas_;
  HDC dc_ = nullptr;
  HPEN pen_ = nullptr;
  HBRUSH brush_ = nullptr;
  HGDIOBJ old_pen_ = nullptr, old_brush_ = nullptr, old_font_ = nullptr;
};

Canvas::~Canvas() {
  if (window_dc_ != nullptr) ReleaseDC(window_, window_dc_);
}

HDC Canvas::handle() {
  if (attached_ != nullptr) return attached_;
  // Kept in window_dc_ and released by the destructor; Context borrows its own context instead of
  // this one.
  if (window_dc_ == nullptr && window_ != nullptr) window_dc_ = GetDC(window_);
  return window_dc_;
}

void Canvas::text_out(int x, int y, const std::string& text) {
  Context c(*this);
  if (c.dc() == nullptr) return;
  SetTextColor(c.dc(), font_color);
  if (brush_clear) {
    SetBkMode(c.dc(), TRANSPARENT);
  } else {
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), brush_color);
  }
  TextOutA(c.dc(), x, y, text.data(), static_cast<int>(text.size()));
}

int Canvas::text_width(const std::string& text) {
  Context c(*this);
  SIZE size{};
  if (c.dc() != nullptr)
    GetTextExtentPoint32A(c.dc(), text.data(), static_cast<int>(text.size()), &size);
  return size.cx;
}

int Canvas::text_height(const std::string& text) {
  Context c(*this);
  SIZE size{};
  if (c.dc() != nullptr)
    GetTextExtentPoint32A(c.dc(), text.data(), static_cast<int>(text.size()), &size);
  return size.cy;
}

void Canvas::line(int x1, int y1, int x2, int y2) {
  Context c(*this);
  if (c.dc() == nullptr) return;
  MoveToEx(c.dc(), x1, y1, nullptr);
  LineTo(c.dc(), x2, y2);
  // LineTo leaves out the end point, so it is drawn here.
  SetPixel(c.dc(), x2, y2, pen_color);
}

void Canvas::ellipse(int x1, int y1, int x2, int y2) {
  Context c(*this);
  if (c.dc() != nullptr) Ellipse(c.dc(), x1, y1, x2, y2);
}

void Canvas::round_rect(int x1, int y1, int x2, int y2, int w, int h) {
  Context c(*this);
  if (c.dc() != nullptr) RoundRect(c.dc(), x1, y1, x2, y2, w, h);
}

void Canvas::frame_rect(RECT r) {
  Context c(*this);
  // Frame and fill use a solid brush of brush_color even when brush_clear is set.
  HBRUSH brush = CreateSolidBrush(brush_color);
  if (c.dc() != nullptr) FrameRect(c.dc(), &r, brush);
  DeleteObject(brush);
}

void Canvas::fill_rect(RECT r) {
  Context c(*this);
  HBRUSH brush = CreateSolidBrush(brush_color);
  if (c.dc() != nullptr) FillRect(c.dc(), &r, brush);
  DeleteObject(brush);
}

void Canvas::flood_fill(int x, int y, COLORREF surface) {
  Context c(*this);
  if (c.dc() != nullptr) ExtFloodFill(c.dc(), x, y, surface, FLOODFILLSURFACE);
}

void Canvas::set_pixel(int x, int y, COLORREF color) {
  Context c(*this);
  if (c.dc() != nullptr) SetPixel(c.dc(), x, y, color);
}

COLORREF Canvas::pixel(int x, int y) {
  Context c(*this);
  return c.dc() != nullptr ? GetPixel(c.dc(), x, y) : CLR_INVALID;
}

void Canvas::copy_rect(RECT to, Canvas& source, RECT from) {
  Context c(*this);
  // Both contexts stay open for the copy; either missing makes it do nothing.
  Context s(source);
  if (c.dc() == nullptr || s.dc() == nullptr) return;
  // COLORONCOLOR drops rows and columns when shrinking instead of blending them; the previous mode
  // is put back.
  const int kept = SetStretchBltMode(c.dc(), COLORONCOLOR);
  StretchBlt(c.dc(), to.left, to.top, to.right - to.left, to.bottom - to.top, s.dc(), from.left,
             from.top, from.right - from.left, from.bottom - from.top,
             static_cast<DWORD>(copy_mode));
  SetStretchBltMode(c.dc(), kept);
}

void Canvas::draw(int x, int y, const Bitmap& bitmap) {
  // The bitmap's own size: 32 by 16 at (10, 5) becomes RECT{10, 5, 42, 21}.
  stretch_draw(RECT{x, y, x + bitmap.width(), y + bitmap.height()}, bitmap);
}

void Canvas::stretch_draw(RECT to, const Bitmap& bitmap) {
  Context c(*this);
  if (c.dc() != nullptr) bitmap.draw_to(c.dc(), to, static_cast<DWORD>(copy_mode));
}

void Canvas::copy_to(Bitmap& into, int width, int height) {
  Context c(*this);
  // Always SRCCOPY from the origin, ignoring copy_mode.
  if (c.dc() != nullptr) BitBlt(into.dc(), 0, 0, width, height, c.dc(), 0, 0, SRCCOPY);
}

void Canvas::text_rect(RECT r, int x, int y, const std::string& text) {
  Context c(*this);
  if (c.dc() == nullptr) return;
  SetTextColor(c.dc(), font_color);
  UINT options = ETO_CLIPPED;
  if (brush_clear) {
    SetBkMode(c.dc(), TRANSPARENT);
  } else {
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), brush_color);
    // ETO_OPAQUE fills `r` with the background colour before the text.
    options |= ETO_OPAQUE;
  }
  ExtTextOutA(c.dc(), x, y, options, &r, text.data(), static_cast<UINT>(text.size()), nullptr);
}

}  // namespace tailrun::ui
