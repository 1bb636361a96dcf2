#include "ui/image_list.hpp"

#include <vector>

#include "base/error.hpp"
#include "ui/icon.hpp"

namespace tailrun::ui {

namespace {

// The picture as the list takes it: a bitmap of the system's own, not
// selected into any device context, with the pixels of the mask colour made
// black and clear, and the mask, a monochrome bitmap whose bits are set at them.
struct Masked {
  HBITMAP image = nullptr;
  HBITMAP mask = nullptr;
  Masked() = default;
  ~Masked() {
    if (image != nullptr) DeleteObject(image);
    if (mask != nullptr) DeleteObject(mask);
  }
  Masked(const Masked&) = delete;
  Masked& operator=(const Masked&) = delete;
};

void make_masked(const Bitmap& bitmap, COLORREF mask_color, bool masked, Masked& out) {
  const int w = bitmap.width(), h = bitmap.height();
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = w;
  info.bmiHeader.biHeight = -h;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  out.image = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (out.image == nullptr) raise("Out of system resources");
  auto* to = static_cast<uint32_t*>(bits);
  const uint32_t* from = bitmap.pixels();
  // The mask colour as the pixels hold colours: 0x00RRGGBB.
  const uint32_t key =
      ((mask_color & 0xFF) << 16) | (mask_color & 0xFF00) | ((mask_color >> 16) & 0xFF);
  const int row_bytes = ((w + 15) / 16) * 2;  // monochrome rows are word aligned
  std::vector<uint8_t> mask(static_cast<size_t>(row_bytes) * h, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const size_t i = static_cast<size_t>(y) * w + x;
      const uint32_t pixel = from[i] & 0xFFFFFF;
      const bool clear = masked && pixel == key;
      // The system's drawing leaves alpha 0, which a 32-bit list would take
      // for fully transparent: the picture is opaque but where it is masked.
      to[i] = clear ? 0 : pixel | 0xFF000000u;
      if (clear)
        mask[static_cast<size_t>(y) * row_bytes + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
    }
  if (masked) out.mask = CreateBitmap(w, h, 1, 1, mask.data());
}

}  // namespace

ImageList::ImageList() { recreate(); }

ImageList::~ImageList() {
  if (list_ != nullptr) ImageList_Destroy(list_);
}

// 32-bit images with alpha, as icons bring them; bitmaps are made opaque
// where they are not masked (make_masked).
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
  Masked picture;
  make_masked(bitmap, mask, masked_, picture);
  return ImageList_Add(list_, picture.image, picture.mask) >= 0;
}

bool ImageList::add(HICON icon) {
  const SIZE size = icon_size(icon);
  if (icon == nullptr || size.cx != width_ || size.cy != height_) return false;
  return ImageList_ReplaceIcon(list_, -1, icon) >= 0;
}

// The image added last moves to `index`, the ones from there on one up.
// The list is filled again from icons of its images, which keep each
// image's mask and alpha (swapping images in place loses the alpha).
bool ImageList::move_last_to(int index) {
  const int n = count();
  std::vector<HICON> icons;
  for (int k = 0; k < n; ++k) {
    const int from = k < index ? k : k == index ? n - 1 : k - 1;
    icons.push_back(ImageList_GetIcon(list_, from, ILD_NORMAL));
  }
  ImageList_Remove(list_, -1);
  bool done = true;
  for (HICON icon : icons) {
    done = done && icon != nullptr && ImageList_ReplaceIcon(list_, -1, icon) >= 0;
    if (icon != nullptr) DestroyIcon(icon);
  }
  return done;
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
