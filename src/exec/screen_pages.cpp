/*
 * Maps screen offsets to page cells and keeps the eight page buffers, which are allocated on first
 * page access. cell checks both its page and cell ranges, while copy and write_text take page
 * numbers as given.
 */
#include "exec/screen_pages.hpp"

#include <algorithm>

namespace tailrun {

std::optional<ScreenOffset> screen_offset(int32_t offset) {
  if (offset < 0 || offset > kLastScreenOffset) return std::nullopt;
  // Two offsets per cell: 3999 is the attribute of cell 1999, 4000 the character of cell 2000, the
  // spare one, and 4001 names nothing.
  return ScreenOffset{offset / 2, (offset & 1) != 0};
}

int32_t cell_part(const os::CharCell& cell, bool attribute) {
  return attribute ? cell.attribute : cell.ch;
}

void set_cell_part(os::CharCell& cell, bool attribute, int32_t value) {
  if (attribute)
    cell.attribute = static_cast<uint16_t>(value);
  else
    cell.ch = static_cast<uint8_t>(value);
}

std::optional<int> page_number(int32_t value) {
  // Negative values are refused before the remainder because C++ keeps the sign: -1 % 8 is -1.
  if (value < 0) return std::nullopt;
  return value % kPageCount;
}

os::CharCell* ScreenPages::cell(int page_number, int64_t n) {
  if (page_number < 0 || page_number >= kPageCount || n < 0 || n >= kPageCells) return nullptr;
  return page(page_number) + n;
}

void ScreenPages::copy(int from, int to) {
  // Copying a page onto itself is skipped, since copy_n's target must not start inside its source.
  if (from != to) std::copy_n(page(from), kPageCells, page(to));
}

void ScreenPages::write_text(int page_number, int64_t start, std::string_view text,
                             uint16_t attribute) {
  if (start < 0 || start >= kPageCells) return;
  // Start 1990 leaves 2001 - 1990 = 11 cells, so a 20-character text writes only its first 11.
  const size_t room = static_cast<size_t>(kPageCells - start);
  os::CharCell* cells = page(page_number) + start;
  for (size_t i = 0; i < std::min(room, text.size()); ++i)
    cells[i] = os::CharCell{static_cast<uint8_t>(text[i]), 0, attribute};
}

}  // namespace tailrun
