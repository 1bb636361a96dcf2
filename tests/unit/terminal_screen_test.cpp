// The shadow of a VT terminal: where text lands, wrapping, scrolling, control
// codes and escape sequences, and resizing.
#include "os/terminal_screen.hpp"

#include <gtest/gtest.h>

namespace tailrun::os {
namespace {

// Reads the character of each cell across the full width, so the text has exactly width()
// characters and unwritten cells show as blanks.
std::string row_text(const TerminalScreen& s, int y) {
  std::string out;
  for (int x = 0; x < s.width(); ++x) out += static_cast<char>(s.cell(x, y).ch);
  return out;
}

TEST(TerminalScreen, TextAndLineEnds) {
  TerminalScreen s(10, 4);
  // Trace: "\r\n" and a lone "\n" each start the next row at column 0, and "\r" then returns to
  // column 0 so X overwrites e, leaving the cursor at (1, 2).
  s.feed("ab\r\ncd\nef\rX");
  EXPECT_EQ(row_text(s, 0), "ab        ");
  EXPECT_EQ(row_text(s, 1), "cd        ");
  EXPECT_EQ(row_text(s, 2), "Xf        ");
  EXPECT_EQ(s.cursor_x(), 1);
  EXPECT_EQ(s.cursor_y(), 2);
}

TEST(TerminalScreen, CellsTakeTheAttributeOfTheirTime) {
  TerminalScreen s(10, 2);
  s.set_attribute(30);
  s.feed("a");
  s.set_attribute(7);
  s.feed("b");
  EXPECT_EQ(s.cell(0, 0), (CharCell{'a', 0, 30}));
  EXPECT_EQ(s.cell(1, 0), (CharCell{'b', 0, 7}));
}

TEST(TerminalScreen, WrapWaitsForTheNextCharacter) {
  TerminalScreen s(5, 3);
  // Filling the last column leaves the cursor on it with the wrap pending; next_position already
  // reports where the next character will land.
  s.feed("12345");
  EXPECT_EQ(s.cursor_x(), 4);
  EXPECT_TRUE(s.wrap_pending());
  int x = -1, y = -1;
  s.next_position(x, y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 1);
  s.feed("6");
  EXPECT_EQ(row_text(s, 1), "6    ");
  s.feed("\r\n");        // a line end right after the last column does not wrap twice
  s.feed("abcde\r\nz");  // that line end scrolls once
  EXPECT_EQ(row_text(s, 0), "6    ");
  EXPECT_EQ(row_text(s, 1), "abcde");
  EXPECT_EQ(row_text(s, 2), "z    ");
}

TEST(TerminalScreen, ScrollingAtTheBottomFillsWithTheAttribute) {
  TerminalScreen s(3, 2);
  s.feed("ab\ncd");
  s.set_attribute(0x1F);
  // The scrolled-in bottom row takes the attribute current at the line feed, not the one the text
  // was written with.
  s.feed("\n");
  EXPECT_EQ(row_text(s, 0), "cd ");
  EXPECT_EQ(s.cell(0, 1), (CharCell{' ', 0, 0x1F}));
  EXPECT_EQ(s.cursor_y(), 1);
}

TEST(TerminalScreen, TabsBackspacesAndBells) {
  TerminalScreen s(20, 2);
  // Trace: the tab moves from column 1 to 8, b goes to 8, two backspaces return to 7 where c
  // overwrites a blank, and bell and 0x01 take no cell, leaving the cursor at 8.
  s.feed("a\tb\b\bc\a\x01");
  EXPECT_EQ(row_text(s, 0), "a      cb           ");
  EXPECT_EQ(s.cursor_x(), 8);
  s.feed("\t\t\t");
  EXPECT_EQ(s.cursor_x(), 19);  // tabs stop at the right margin
}

TEST(TerminalScreen, EscapeSequencesTakeNoCells) {
  TerminalScreen s(20, 2);
  // Covers colour settings, titles ended by BEL or by ESC backslash, character-set choices and a
  // cursor save.
  s.feed(
      "a\x1b[31;1mb\x1b]2;title\x07"
      "c\x1b]0;t\x1b\\d\x1b(Be\x1b"
      "7f");
  EXPECT_EQ(row_text(s, 0).substr(0, 7), "abcdef ");
  s.feed("\x1b[");  // a sequence may arrive in pieces
  s.feed("12");
  s.feed("Hg");
  EXPECT_EQ(row_text(s, 0).substr(0, 7), "abcdefg");
}

TEST(TerminalScreen, ClearAndMoves) {
  TerminalScreen s(4, 3);
  s.feed("xyz");
  s.set_attribute(0x17);
  // clear fills every cell with the current attribute and homes the cursor; move_cursor then
  // clamps (10, -3) to (3, 0).
  s.clear();
  EXPECT_EQ(s.cell(2, 0), (CharCell{' ', 0, 0x17}));
  EXPECT_EQ(s.cursor_x(), 0);
  s.move_cursor(10, -3);
  EXPECT_EQ(s.cursor_x(), 3);
  EXPECT_EQ(s.cursor_y(), 0);
}

TEST(TerminalScreen, ResizeKeepsTheSharedCorner) {
  TerminalScreen s(4, 3);
  s.feed("abcd\r\nefgh\r\nij");
  // Narrowing keeps the left columns, the added rows start blank, and the cursor at column 2 is
  // pulled to the last column, 1.
  s.resize(2, 5);
  EXPECT_EQ(row_text(s, 0), "ab");
  EXPECT_EQ(row_text(s, 2), "ij");
  EXPECT_EQ(row_text(s, 4), "  ");
  EXPECT_EQ(s.cursor_x(), 1);
  EXPECT_EQ(s.cursor_y(), 2);
  // Sizes below one become one, so the screen always keeps at least one cell.
  s.resize(0, 0);
  EXPECT_EQ(s.width(), 1);
  EXPECT_EQ(s.height(), 1);
}

}  // namespace
}  // namespace tailrun::os
