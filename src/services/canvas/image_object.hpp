// The Image kind's objects (kind 43): a control that shows a picture, which
// holds a bitmap or an icon. Drawing on an image draws on its picture as a
// bitmap; an icon turned into a bitmap keeps its picture. Windows only.
#pragma once

#include "services/canvas/control_object.hpp"

namespace tailrun {

class ImageObject final : public ControlObject {
 public:
  explicit ImageObject(Runtime& rt) : ControlObject(rt, kImageKind) {
    bitmap_.canvas().brush_clear = true;  // as a new image's canvas starts
  }
  ~ImageObject() override;

  bool auto_size = false;
  bool center = false;
  bool stretch = false;
  bool transparent = false;
  bool incremental_display = false;

  // The picture's canvas: the picture becomes a bitmap first (an empty one
  // the size of the control when there is none).
  ui::Canvas& canvas() override;
  SIZE extent() override { return SIZE{control.width(), control.height()}; }
  ui::Bitmap* picture() override;
  // The picture's bitmap, for a member to load into; it becomes the picture.
  ui::Bitmap& bitmap();
  // The picture's icon (null when it holds none); set_icon takes a copy.
  HICON icon() const { return icon_; }
  void set_icon(HICON icon);
  // The picture changed: shown again, and the control sized to it under AutoSize.
  void changed();

 private:
  void on_paint(ui::Canvas& canvas) override;
  void drop_icon();

  ui::Bitmap bitmap_;
  HICON icon_ = nullptr;
  bool has_bitmap_ = false;
};

}  // namespace tailrun
