#include "ui/image_list.hpp"

#include "base/error.hpp"
#include "ui/icon.hpp"

namespace tailrun::ui {

namespace {

// A bitmap of the system's own, not selected into any device context, as
// the list wants to be given.
HBITMAP free_copy(const Bitmap& bitmap) {
  HDC screen = GetDC(nullptr);
  HBITMAP copy = CreateCompatibleBitmap(screen, bitmap.width(), bitmap.height());
  HDC dc = CreateCompatibleDC(screen);
  HGDIOBJ kept = SelectObject(dc, copy);
  BitBlt(dc, 0, 0, bitmap.width(), bitmap.height(), bitmap.dc(), 0, 0, SRCCOPY);
  SelectObject(dc, kept);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return copy;
}

}  // namespace

ImageList::ImageList() { recreate(); }

ImageList::~ImageList() {
  if (list_ != nullptr) ImageList_Destroy(list_);
}

void ImageList::recreate() {
  if (list_ != nullptr) ImageList_Destroy(list_);
  list_ = ImageList_Create(width_, height_, ILC_COLOR32 | (masked_ ? ILC_MASK : 0), 0, 4);
  if (list_ == nullptr) raise("Out of system resources");
}

void ImageList::set_handle(HIMAGELIST list) {
  if (list == nullptr || list == list_) return;
  int w = 0, h = 0;
  if (!ImageList_GetIconSize(list, &w, &h)) raise("Invalid image list handle");
  if (list_ != nullptr) ImageList_Destroy(list_);
  list_ = list;
  width_ = w;
  height_ = h;
}

void ImageList::set_size(int width, int height) {
  if (width == width_ && height == height_) return;
  if (width < 1 || height < 1 || width > 32768 || height > 32768) raise("Invalid image size");
  width_ = width;
  height_ = height;
  recreate();
}

void ImageList::set_masked(bool masked) {
  if (masked == masked_) return;
  masked_ = masked;
  recreate();
}

int ImageList::count() const { return ImageList_GetImageCount(list_); }

bool ImageList::add(const Bitmap& bitmap, COLORREF mask) {
  if (bitmap.width() != width_ || bitmap.height() != height_) return false;
  HBITMAP copy = free_copy(bitmap);
  const int at =
      masked_ ? ImageList_AddMasked(list_, copy, mask) : ImageList_Add(list_, copy, nullptr);
  DeleteObject(copy);
  return at >= 0;
}

bool ImageList::add(HICON icon) {
  const SIZE size = icon_size(icon);
  if (icon == nullptr || size.cx != width_ || size.cy != height_) return false;
  return ImageList_ReplaceIcon(list_, -1, icon) >= 0;
}

// The image added last moves to `index`, the ones from there on one up.
bool ImageList::move_last_to(int index) {
  for (int i = count() - 1; i > index; --i) ImageList_Copy(list_, i, list_, i - 1, ILCF_SWAP);
  return true;
}

bool ImageList::insert(int index, const Bitmap& bitmap, COLORREF mask) {
  if (index < 0 || index > count()) return false;
  return add(bitmap, mask) && move_last_to(index);
}

bool ImageList::insert(int index, HICON icon) {
  if (index < 0 || index > count()) return false;
  return add(icon) && move_last_to(index);
}

void ImageList::remove(int index) {
  if (index < 0 || index >= count()) raise("Invalid ImageList Index");
  ImageList_Remove(list_, index);
}

void ImageList::clear() { ImageList_Remove(list_, -1); }

void ImageList::draw(HDC dc, int x, int y, int index) const {
  if (index < 0 || index >= count()) return;
  static constexpr UINT kStyles[] = {ILD_FOCUS, ILD_SELECTED, ILD_NORMAL, ILD_TRANSPARENT};
  UINT style = drawing_style >= 0 && drawing_style <= 3 ? kStyles[drawing_style] : ILD_NORMAL;
  if (image_type == 1) style |= ILD_MASK;
  ImageList_DrawEx(list_, index, dc, x, y, 0, 0, background, blend, style);
}

void ImageList::get_bitmap(int index, Bitmap& into) const {
  into.set_size(0, 0);
  into.set_size(width_, height_);
  if (index >= 0 && index < count()) ImageList_Draw(list_, index, into.dc(), 0, 0, ILD_NORMAL);
}

HICON ImageList::get_icon(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return ImageList_GetIcon(list_, index, ILD_NORMAL);
}

}  // namespace tailrun::ui
