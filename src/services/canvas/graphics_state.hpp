// The runtime-wide graphics state: the printer object, and the picture hand-over: the
// picture-selecting queries remember which object they named (LastGraphicKind and
// LastGraphicIndex), glyph and image-list queries a read-only picture, and the runtime keeps a
// scratch bitmap of its own that members load into and rotate through. No query ever lends out a
// live object's picture for writing.
#pragma once

#include <cstdint>

#if defined(_WIN32)
#include <memory>

#include "objects/font.hpp"
#include "ui/bitmap.hpp"
#include "ui/printer.hpp"
#endif

namespace tailrun {

#if defined(_WIN32)
// The printer object (kind 73) and the font its canvas writes with.
struct PrinterState {
  PrinterState() = default;
  ~PrinterState();
  PrinterState(const PrinterState&) = delete;
  PrinterState& operator=(const PrinterState&) = delete;

  ui::Printer printer;
  Font font;
  uint32_t page_font = 0;  // the font at the printer's resolution, made for each use
};

struct GraphicsState {
  uint8_t last_kind = 0;
  int32_t last_index = 0;
  // What SelectGraphic gives for kinds other than 43 and 66: a picture a
  // query selected (read only), or the scratch bitmap when null.
  const ui::Bitmap* selected = nullptr;
  ui::Bitmap scratch;
  std::unique_ptr<PrinterState> printer;  // made on first use

  GraphicsState() = default;
  GraphicsState(const GraphicsState&) = delete;
  GraphicsState& operator=(const GraphicsState&) = delete;
};
#else
struct GraphicsState {};
#endif

}  // namespace tailrun
