// What a VT terminal shows, as far as the runtime can know it: the characters
// it wrote with their attributes, and the cursor. Text goes through feed(),
// which follows the terminal's handling of line ends, tabs, wrapping at the
// right margin and scrolling at the bottom, so the cells stay where the
// terminal put them. Cells the runtime never wrote read as spaces.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "os/console.hpp"

namespace tailrun::os {

class TerminalScreen {
 public:
  static constexpr uint16_t kInitialAttribute = 7;

  TerminalScreen(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  // Keeps the cells of the top-left corner that both sizes share.
  void resize(int width, int height);

  // Text as the terminal receives it, one byte per cell (the terminal turns
  // LF into CR LF). Escape sequences within the text are passed over.
  void feed(std::string_view text);

  uint16_t attribute() const { return attribute_; }
  void set_attribute(uint16_t attribute) { attribute_ = attribute; }

  int cursor_x() const { return x_; }
  int cursor_y() const { return y_; }
  // After a character in the last column the terminal waits to wrap until the
  // next character comes.
  bool wrap_pending() const { return wrap_pending_; }
  // Moves the cursor, clamped into the screen.
  void move_cursor(int x, int y);
  // Where the next character goes, as a console that wraps at once tells it.
  void next_position(int& x, int& y) const;

  // Every cell a space in the current attribute; the cursor at the top-left.
  void clear();

  // A cell inside the screen.
  const CharCell& cell(int x, int y) const { return cells_[index(x, y)]; }
  void set_cell(int x, int y, const CharCell& c) { cells_[index(x, y)] = c; }
  bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

 private:
  enum class Escape : uint8_t { None, Start, Intermediate, Control, String, StringEnd };

  size_t index(int x, int y) const { return static_cast<size_t>(y) * width_ + x; }
  CharCell blank() const { return CharCell{' ', 0, attribute_}; }
  void put(uint8_t byte);
  void control(uint8_t byte);
  void line_feed();
  bool in_escape(uint8_t byte);

  int width_;
  int height_;
  std::vector<CharCell> cells_;
  int x_ = 0;
  int y_ = 0;
  bool wrap_pending_ = false;
  uint16_t attribute_ = kInitialAttribute;
  Escape escape_ = Escape::None;
};

}  // namespace tailrun::os
