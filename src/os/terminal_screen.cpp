/*
 * Keeps a model of the terminal's screen as width × height cells in row order, plus a cursor,
 * updated from the bytes written to it. feed runs each byte through in_escape's state machine
 * first, so escape sequences leave no mark. Control bytes move the cursor, and printable bytes go
 * through put, which defers wrapping at the right edge and scrolls through line_feed at the
 * bottom. resize and move_cursor keep the cursor inside the screen.
 */
#include "os/terminal_screen.hpp"

#include <algorithm>

namespace tailrun::os {

namespace {

constexpr uint8_t kEsc = 27;
constexpr int kTabWidth = 8;

}  // namespace

// Sizes below 1 become 1, so width_ - 1 and height_ - 1 are never negative.
TerminalScreen::TerminalScreen(int width, int height)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      cells_(static_cast<size_t>(width_) * height_, blank()) {}

void TerminalScreen::resize(int width, int height) {
  width = std::max(width, 1);
  height = std::max(height, 1);
  if (width == width_ && height == height_) return;
  // New cells start blank in the current attribute; the overlap is copied cell by cell because the
  // row length changes.
  std::vector<CharCell> cells(static_cast<size_t>(width) * height, blank());
  for (int y = 0; y < std::min(height, height_); ++y)
    for (int x = 0; x < std::min(width, width_); ++x)
      cells[static_cast<size_t>(y) * width + x] = cell(x, y);
  cells_.swap(cells);
  width_ = width;
  height_ = height;
  // Re-clamps the cursor to the new size and cancels a pending wrap.
  move_cursor(x_, y_);
}

void TerminalScreen::feed(std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<uint8_t>(c);
    // Once a sequence is open, in_escape takes every byte, ESC and control bytes included, until
    // its state returns to None.
    if (escape_ != Escape::None && in_escape(byte)) continue;
    if (byte == kEsc)
      escape_ = Escape::Start;
    else if (byte < 32 || byte == 127)
      control(byte);
    else
      put(byte);
  }
}

// Follows an escape sequence to its end; false when `byte` is not part of one.
bool TerminalScreen::in_escape(uint8_t byte) {
  // '[' opens a control sequence, ] P _ ^ X a string, 0x20–0x2F intermediates; any other byte is
  // the final of a two-byte sequence and is taken.
  switch (escape_) {
    case Escape::Start:
      if (byte == '[')
        escape_ = Escape::Control;
      else if (byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X')
        escape_ = Escape::String;
      else if (byte >= 0x20 && byte <= 0x2F)
        escape_ = Escape::Intermediate;
      else
        escape_ = Escape::None;
      return true;
    case Escape::Intermediate:
      if (byte < 0x20 || byte > 0x2F) escape_ = Escape::None;
      return true;
    case Escape::Control:
      if (byte >= 0x40 && byte <= 0x7E) escape_ = Escape::None;
      return true;
    case Escape::String:
      if (byte == 7)
        escape_ = Escape::None;
      else if (byte == kEsc)
        escape_ = Escape::StringEnd;
      return true;
    case Escape::StringEnd: escape_ = byte == '\\' ? Escape::None : Escape::String; return true;
    case Escape::None: break;
  }
  return false;
}

void TerminalScreen::control(uint8_t byte) {
  switch (byte) {
    case '\r':
      x_ = 0;
      wrap_pending_ = false;
      break;
    case '\n':
      x_ = 0;
      wrap_pending_ = false;
      line_feed();
      break;
    case 11:  // vertical tab and form feed move down like a line feed
    case 12:
      wrap_pending_ = false;
      line_feed();
      break;
    case '\b':
      wrap_pending_ = false;
      if (x_ > 0) --x_;
      break;
    case '\t':
      wrap_pending_ = false;
      // Next multiple of 8, not past the last column: x 3 gives 8, x 8 gives 16, and at width 10 x
      // 9 stays 9.
      x_ = std::min(width_ - 1, (x_ / kTabWidth + 1) * kTabWidth);
      break;
    default: break;  // the bell and the other control codes leave the screen as it is
  }
}

void TerminalScreen::put(uint8_t byte) {
  if (wrap_pending_) {
    wrap_pending_ = false;
    x_ = 0;
    line_feed();
  }
  cells_[index(x_, y_)] = CharCell{byte, 0, attribute_};
  // At the last column the cursor stays with wrap pending, so a full line followed by CR LF leaves
  // no empty line.
  if (x_ == width_ - 1)
    wrap_pending_ = true;
  else
    ++x_;
}

void TerminalScreen::line_feed() {
  if (y_ < height_ - 1) {
    ++y_;
    return;
  }
  // Scrolls by moving every row up one and blanking the bottom row; the cursor row stays.
  std::copy(cells_.begin() + width_, cells_.end(), cells_.begin());
  std::fill(cells_.end() - width_, cells_.end(), blank());
}

void TerminalScreen::move_cursor(int x, int y) {
  x_ = std::clamp(x, 0, width_ - 1);
  y_ = std::clamp(y, 0, height_ - 1);
  wrap_pending_ = false;
}

void TerminalScreen::next_position(int& x, int& y) const {
  x = x_;
  y = y_;
  // On the bottom row a pending wrap is not shown; the position stays at the last cell.
  if (wrap_pending_ && y_ < height_ - 1) {
    x = 0;
    y = y_ + 1;
  }
}

void TerminalScreen::clear() {
  std::fill(cells_.begin(), cells_.end(), blank());
  move_cursor(0, 0);
}

}  // namespace tailrun::os
