// Screen offsets, page numbers and the page cells.
#include "exec/screen_pages.hpp"

#include <gtest/gtest.h>

namespace tailrun {
namespace {

// Each cell takes two bytes, the even one for the character and the odd one for the attribute, in
// rows of 80 cells. So 3999 is cell 1999: row 24, column 79, attribute half. 4000 is the one extra
// cell after 25 rows. 4001 and negative offsets are rejected.
TEST(ScreenOffsets, NameACellAndItsHalf) {
  struct Case {
    int32_t offset;
    bool valid;
    int row, column;
    bool attribute;
  };
  const Case cases[] = {
      {0, true, 0, 0, false},          {1, true, 0, 0, true},    {158, true, 0, 79, false},
      {159, true, 0, 79, true},        {160, true, 1, 0, false}, {3999, true, 24, 79, true},
      {4000, true, 25, 0, false},  // the spare cell
      {4001, false, 0, 0, false},      {-1, false, 0, 0, false}, {-2, false, 0, 0, false},
      {INT32_MIN, false, 0, 0, false},
  };
  for (const Case& c : cases) {
    const auto at = screen_offset(c.offset);
    ASSERT_EQ(at.has_value(), c.valid) << c.offset;
    if (!at) continue;
    EXPECT_EQ(at->row(), c.row) << c.offset;
    EXPECT_EQ(at->column(), c.column) << c.offset;
    EXPECT_EQ(at->attribute, c.attribute) << c.offset;
  }
}

// Non-negative numbers wrap modulo 8, so INT32_MAX = 2147483647 leaves 7. A negative number gives
// no page.
TEST(ScreenOffsets, PageNumbersWrapAtEight) {
  EXPECT_EQ(page_number(0), 0);
  EXPECT_EQ(page_number(7), 7);
  EXPECT_EQ(page_number(8), 0);
  EXPECT_EQ(page_number(9), 1);
  EXPECT_EQ(page_number(INT32_MAX), 7);
  EXPECT_FALSE(page_number(-1));
}

// The character keeps its low 8 bits (0x141 gives 0x41), and the attribute keeps its low 16 bits
// (0x12345 gives 0x2345).
TEST(ScreenOffsets, CellPartsKeepTheirWidths) {
  os::CharCell cell;
  set_cell_part(cell, false, 0x141);
  set_cell_part(cell, true, 0x12345);
  EXPECT_EQ(cell.ch, 0x41);
  EXPECT_EQ(cell.attribute, 0x2345);
  EXPECT_EQ(cell_part(cell, false), 0x41);
  EXPECT_EQ(cell_part(cell, true), 0x2345);
}

// Pages 0 to 7 each hold cells 0 to 2000, the spare included. Any other page or cell gives null.
TEST(ScreenPagesStore, CellsOutsideAPageAreNone) {
  ScreenPages pages;
  EXPECT_NE(pages.cell(7, 2000), nullptr);
  EXPECT_EQ(pages.cell(7, 2001), nullptr);
  EXPECT_EQ(pages.cell(8, 0), nullptr);
  EXPECT_EQ(pages.cell(-1, 0), nullptr);
  EXPECT_EQ(pages.cell(0, -1), nullptr);
  EXPECT_EQ(*pages.cell(3, 17), os::CharCell{});  // pages start zero-filled
}

// Text written from cell 1998 fills cells 1998 to 2000 with a, b and c, and the rest is dropped
// instead of spilling into page 2. A start of 2001 or -1 writes nothing.
TEST(ScreenPagesStore, TextStopsAtThePageEnd) {
  ScreenPages pages;
  pages.write_text(1, 1998, "abcdef", 30);
  EXPECT_EQ(*pages.cell(1, 1998), (os::CharCell{'a', 0, 30}));
  EXPECT_EQ(*pages.cell(1, 2000), (os::CharCell{'c', 0, 30}));
  EXPECT_EQ(*pages.cell(2, 0), os::CharCell{});
  pages.write_text(1, 2001, "x", 7);
  pages.write_text(1, -1, "yz", 7);
  EXPECT_EQ(*pages.cell(2, 0), os::CharCell{});
  EXPECT_EQ(*pages.cell(1, 0), os::CharCell{});
}

// Copying a page onto itself leaves its cells as they were.
TEST(ScreenPagesStore, CopyTakesAllCellsWithTheSpare) {
  ScreenPages pages;
  pages.write_text(5, 0, "first", 1);
  pages.write_text(5, 2000, "!", 2);
  pages.copy(5, 6);
  EXPECT_EQ(*pages.cell(6, 0), (os::CharCell{'f', 0, 1}));
  EXPECT_EQ(*pages.cell(6, 2000), (os::CharCell{'!', 0, 2}));
  pages.copy(6, 6);
  EXPECT_EQ(*pages.cell(6, 4), (os::CharCell{'t', 0, 1}));
}

}  // namespace
}  // namespace tailrun
