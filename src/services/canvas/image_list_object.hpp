// The ImageList kind's objects (kind 57): an image list and the settings
// programs read back as they gave them. Windows only.
#pragma once

#include "objects/object_model.hpp"
#include "ui/image_list.hpp"

namespace tailrun {

class ImageListObject final : public Object {
 public:
  ImageListObject() : Object(kImageListKind) {}
  ui::ImageList list;
  int32_t background = 0x1FFFFFFF;  // none
  int32_t blend = 0x1FFFFFFF;
  uint8_t share_images = 0;
};

}  // namespace tailrun
