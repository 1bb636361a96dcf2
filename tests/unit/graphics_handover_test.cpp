// The picture hand-over between members: a selected glyph is only read, the
// scratch bitmap is the runtime's own, and SelectGraphic follows the last
// selecting query. Windows only: pictures are the system's bitmaps.
#include <gtest/gtest.h>

#if defined(_WIN32)

#include "base/error.hpp"
#include "services/canvas/graphics.hpp"

namespace tailrun {
namespace {

// A 2 x 2 bitmap of one colour.
void fill(ui::Bitmap& b, COLORREF color) {
  b.set_size(2, 2);
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 2; ++x) b.canvas().set_pixel(x, y, color);
}

TEST(GraphicsHandover, LoadingIntoTheScratchBitmapLeavesASelectedGlyphAlone) {
  Runtime rt;
  ui::Bitmap glyph;
  fill(glyph, RGB(255, 0, 0));
  select_glyph(rt, 32, glyph);
  EXPECT_EQ(&select_graphic(rt), &glyph);
  // What the form's shape and the image lists do: load into the scratch.
  ui::Bitmap& scratch = scratch_bitmap(rt);
  EXPECT_NE(&scratch, &glyph);
  fill(scratch, RGB(0, 0, 255));
  scratch.set_size(5, 7);
  EXPECT_EQ(glyph.width(), 2);
  EXPECT_EQ(glyph.canvas().pixel(1, 1), RGB(255, 0, 0));
  // The scratch bitmap is now the selection.
  EXPECT_EQ(&select_graphic(rt), &scratch);
}

TEST(GraphicsHandover, SelectingQueriesNameTheirObjectsPicture) {
  Runtime rt;
  ui::Bitmap glyph;
  select_glyph(rt, 51, glyph);
  // A kind that holds no picture of its own names the glyph, a bitmap
  // query the bitmap, and an unknown bitmap is a clear error.
  EXPECT_EQ(&select_graphic(rt), &glyph);
  select_picture(rt, kBitmapKind, 3);
  EXPECT_THROW(select_graphic(rt), RuntimeError);
}

TEST(GraphicsHandover, LastIconIsACopy) {
  Runtime rt;
  HICON icon = CopyIcon(LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION)));
  set_last_icon(rt, icon);
  ASSERT_NE(last_icon(rt), nullptr);
  EXPECT_NE(last_icon(rt), icon);
  DestroyIcon(icon);
  // The copy outlives the icon it was taken from.
  ICONINFO parts{};
  EXPECT_TRUE(GetIconInfo(last_icon(rt), &parts));
  if (parts.hbmColor != nullptr) DeleteObject(parts.hbmColor);
  if (parts.hbmMask != nullptr) DeleteObject(parts.hbmMask);
}

}  // namespace
}  // namespace tailrun

#endif
