// A list of equally sized images (the common controls' image list): images
// added from bitmaps with a mask colour or from icons, inserted, deleted,
// drawn onto a device context and taken out again as bitmaps or icons.
#pragma once

#include <windows.h>
// The common controls' declarations need the system's types first.
#include <commctrl.h>

#include "ui/bitmap.hpp"

namespace tailrun::ui {

class ImageList {
 public:
  ImageList();  // 16 x 16, masked
  ~ImageList();
  ImageList(const ImageList&) = delete;
  ImageList& operator=(const ImageList&) = delete;

  HIMAGELIST handle() const { return list_; }
  // Takes over a list the system made; its images and size come with it.
  void set_handle(HIMAGELIST list);
  int width() const { return width_; }
  int height() const { return height_; }
  // A new size or masking empties the list, as the images no longer fit it.
  void set_size(int width, int height);
  bool masked() const { return masked_; }
  void set_masked(bool masked);
  int count() const;

  COLORREF background = CLR_NONE;
  COLORREF blend = CLR_NONE;
  int drawing_style = 2;  // 0 focus, 1 selected, 2 normal, 3 transparent
  int image_type = 0;     // 0 the image, 1 its mask

  // Each returns false when the image does not fit the list (or the index
  // is outside it); the list is then unchanged.
  bool add(const Bitmap& bitmap, COLORREF mask);
  bool add(HICON icon);
  bool insert(int index, const Bitmap& bitmap, COLORREF mask);
  bool insert(int index, HICON icon);
  // Raises "Invalid ImageList Index" outside the list.
  void remove(int index);
  void clear();

  void draw(HDC dc, int x, int y, int index) const;
  // Image `index` into `into` (sized to the list), or as a new icon.
  void get_bitmap(int index, Bitmap& into) const;
  HICON get_icon(int index) const;

 private:
  void recreate();
  bool move_last_to(int index);

  HIMAGELIST list_ = nullptr;
  int width_ = 16;
  int height_ = 16;
  bool masked_ = true;
};

}  // namespace tailrun::ui
