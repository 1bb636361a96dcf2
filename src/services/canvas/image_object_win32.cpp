/*
 * Keeps an Image's picture as either an icon or a bitmap. bitmap() and picture() drop any icon and
 * mark the bitmap as current, with picture() first copying the icon's image into the bitmap.
 * set_icon empties the bitmap and keeps its own copy of the icon. canvas() first gives an image
 * with no picture a bitmap the size of the control. changed() resizes the control under AutoSize
 * and asks for a repaint, and on_paint draws whichever form is held.
 */
#include "services/canvas/image_object.hpp"
#include "ui/icon.hpp"

namespace tailrun {

// Zeroing icon_ after destroying it makes a second call, such as the destructor's, do nothing.
ImageObject::~ImageObject() { drop_icon(); }

void ImageObject::drop_icon() {
  if (icon_ != nullptr) DestroyIcon(icon_);
  icon_ = nullptr;
}

ui::Bitmap& ImageObject::bitmap() {
  drop_icon();
  has_bitmap_ = true;
  return bitmap_;
}

ui::Bitmap* ImageObject::picture() {
  // An icon's image is copied into the bitmap before the icon is destroyed.
  if (icon_ != nullptr) {
    // The icon's picture goes into the new bitmap rather than being lost.
    bitmap_.assign(icon_);
    drop_icon();
    has_bitmap_ = true;
  }
  has_bitmap_ = true;
  return &bitmap_;
}

ui::Canvas& ImageObject::canvas() {
  // Only when the image holds neither an icon nor a bitmap does it get an empty bitmap the size of
  // the control.
  if (icon_ == nullptr && !has_bitmap_) bitmap_.set_size(control.width(), control.height());
  ui::Canvas& c = picture()->canvas();
  // The font is set on each call, so font changes apply to the next drawing.
  c.set_font(font_handle(font));
  return c;
}

void ImageObject::set_icon(HICON icon) {
  drop_icon();
  has_bitmap_ = false;
  bitmap_.set_size(0, 0);
  if (icon != nullptr) icon_ = CopyIcon(icon);
  changed();
}

void ImageObject::changed() {
  if (auto_size) {
    const SIZE size =
        icon_ != nullptr ? ui::icon_size(icon_) : SIZE{bitmap_.width(), bitmap_.height()};
    const RECT b = control.bounds();
    // A zero or negative size leaves the bounds alone, so an empty picture does not collapse the
    // control.
    if (size.cx > 0 && size.cy > 0) control.set_bounds(b.left, b.top, size.cx, size.cy);
  }
  InvalidateRect(control.handle(), nullptr, TRUE);
}

// The picture at the top left, centred or stretched over the control.
void ImageObject::on_paint(ui::Canvas& canvas) {
  const int w = control.width(), h = control.height();
  HDC dc = canvas.handle();
  SIZE size{bitmap_.width(), bitmap_.height()};
  if (icon_ != nullptr) size = ui::icon_size(icon_);
  RECT to{0, 0, size.cx, size.cy};
  // Centring divides with integers: a 100x50 control with a 40x20 picture offsets it by (30,15).
  if (stretch)
    to = {0, 0, w, h};
  else if (center)
    OffsetRect(&to, (w - size.cx) / 2, (h - size.cy) / 2);
  if (icon_ != nullptr) {
    DrawIconEx(dc, to.left, to.top, icon_, to.right - to.left, to.bottom - to.top, 0, nullptr,
               DI_NORMAL);
  } else if (has_bitmap_) {
    // The image's Transparent setting is applied only for this draw, then the bitmap's own flag is
    // restored.
    const bool kept = bitmap_.transparent;
    bitmap_.transparent = kept || transparent;
    bitmap_.draw_to(dc, to, SRCCOPY);
    bitmap_.transparent = kept;
  }
}

}  // namespace tailrun
