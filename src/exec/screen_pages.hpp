// The eight screen pages: off-screen copies of an 80 x 25 text screen that a
// program fills, saves and shows, and the screen offsets that address a cell's
// character (even offsets) or attribute (odd offsets) in them and on the
// console.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "os/console.hpp"

namespace tailrun {

inline constexpr int kPageWidth = 80;
inline constexpr int kPageHeight = 25;
inline constexpr int kPageCells = kPageWidth * kPageHeight + 1;  // and one spare cell
inline constexpr int kPageCount = 8;
inline constexpr int32_t kLastScreenOffset = 4000;

// What a screen offset names: the cell (row * 80 + column) and which half of it.
struct ScreenOffset {
  int cell = 0;
  bool attribute = false;

  int column() const { return cell % kPageWidth; }
  int row() const { return cell / kPageWidth; }
};

// Offsets 0 to 4000 name cells 0 to 2000; others name nothing.
std::optional<ScreenOffset> screen_offset(int32_t offset);

// The character code or the attribute of a cell.
int32_t cell_part(const os::CharCell& cell, bool attribute);
// Sets the character (to the value's low byte) or the attribute (low 16 bits).
void set_cell_part(os::CharCell& cell, bool attribute, int32_t value);

// A page number of the page functions and the poke statement: the remainder
// of division by 8, so 9 is page 1. Below 0 there is no page.
std::optional<int> page_number(int32_t value);

class ScreenPages {
 public:
  // The cells of page 0 to 7. The pages are made on first use: most programs
  // never use them, and every start would otherwise fill 64 KB for them.
  os::CharCell* page(int number) {
    if (cells_.empty()) [[unlikely]]
      cells_.resize(static_cast<size_t>(kPageCount) * kPageCells);
    return &cells_[static_cast<size_t>(number) * kPageCells];
  }
  // Cell n of a page; null when n is outside the page.
  os::CharCell* cell(int page_number, int64_t n);

  void copy(int from, int to);

  // Writes the text into the page's cells from cell `start` on, each character
  // with `attribute`; what would fall past the page's end is dropped.
  void write_text(int page_number, int64_t start, std::string_view text, uint16_t attribute);

 private:
  std::vector<os::CharCell> cells_;
};

}  // namespace tailrun
