// The Bitmap kind's objects (kind 66): an off-screen bitmap and the font its
// canvas writes with. Windows only.
#pragma once

#include "objects/font.hpp"
#include "services/canvas/graphics.hpp"
#include "ui/bitmap.hpp"

namespace tailrun {

class BitmapObject final : public SurfaceObject {
 public:
  BitmapObject() : SurfaceObject(kBitmapKind) {}
  ui::Bitmap bitmap;
  Font font;

  ui::Canvas& canvas() override {
    bitmap.canvas().set_font(font_handle(font));
    return bitmap.canvas();
  }
  SIZE extent() override { return SIZE{bitmap.width(), bitmap.height()}; }
  ui::Bitmap* picture() override { return &bitmap; }
};

}  // namespace tailrun
