// The console statements and functions on a console in memory: colours, the
// cursor forms, clearing, the title, cells by offset, screen pages, page
// printing with the logical cursor, and keys.
#include <gtest/gtest.h>

#include "console_test_support.hpp"
#include "exec/key_reading.hpp"

namespace tailrun {
namespace {

using testing::FakeConsole;
using testing::run_on_console;

// Every color statement must reach the console at once, one set_attribute per statement.
TEST(ConsoleColours, EachChangeIsAppliedAtOnce) {
  struct Case {
    std::string source;
    std::vector<uint16_t> applied;
  };
  // The attribute is foreground plus background times 16, and the foreground starts at 7. For
  // example, 14 plus 1 times 16 gives 30. "color , 255" keeps the full 255*16+7 = 4087. The later
  // "color 3" then gives 0xF3, which keeps only the low 8 bits. Both -1 and 20 keep the low 4
  // bits, giving 15 and 4.
  const Case cases[] = {
      {"color 14\ncolor , 1", {14, 30}},
      {"color 14, 1", {14, 30}},
      {"color 20", {4}},                               // the foreground keeps 4 bits
      {"color , 16", {16 * 16 + 7}},                   // the background keeps 8 bits
      {"color , 255\ncolor 3", {255 * 16 + 7, 0xF3}},  // a foreground drops the high bits
      {"color -1", {15}},
      {"color 2.9, 1.9", {2, 18}},  // truncated toward zero
  };
  for (const Case& c : cases) {
    FakeConsole console;
    const auto run = run_on_console(c.source, &console);
    EXPECT_EQ(run.exit_code, 0) << c.source << run.err;
    EXPECT_EQ(console.attributes, c.applied) << c.source;
  }
}

TEST(ConsoleCursor, FormsMoveTheCursorAndSetItsSize) {
  struct Case {
    std::string source;
    int x, y;         // the console's cursor afterwards
    int column, row;  // the logical cursor afterwards
    std::vector<std::pair<int, bool>> shapes;
  };
  // The console's cursor starts at column 8, row 4 (x 7, y 3).
  const Case cases[] = {
      {"cursor 5", 7, 3 + 1, 7, 4, {}},
      {"cursor 5, 10", 9, 4, 9, 4, {}},
      {"cursor 5, 10, 50", 9, 4, 9, 4, {{50, true}}},
      {"cursor 5, , 50", 7, 4, 7, 4, {{50, true}}},
      {"cursor , 10", 9, 3, 9, 3, {}},
      {"cursor , 10, 0", 9, 3, 9, 3, {{100, false}}},
      {"cursor , , 0", 7, 3, 0, 0, {{100, false}}},  // size only: nothing moves
      {"cursor , , -5", 7, 3, 0, 0, {{100, false}}},
      {"cursor , , 101", 7, 3, 0, 0, {}},       // the console refuses it
      {"cursor 257, 258", 1, 0, 1, 0, {}},      // positions are bytes
      {"cursor 0, 0", 7, 3, 65535, 65535, {}},  // outside the console: ignored there
  };
  for (const Case& c : cases) {
    FakeConsole console;
    console.x = 7;
    console.y = 3;
    int column = -1, row = -1;
    // The logical cursor is read after the run, through the inspect hook.
    const auto run = run_on_console(c.source, &console, [&](Runtime& rt) {
      column = rt.console.column;
      row = rt.console.row;
    });
    EXPECT_EQ(run.exit_code, 0) << c.source << run.err;
    EXPECT_EQ(console.x, c.x) << c.source;
    EXPECT_EQ(console.y, c.y) << c.source;
    EXPECT_EQ(column, c.column) << c.source;
    EXPECT_EQ(row, c.row) << c.source;
    EXPECT_EQ(console.shapes, c.shapes) << c.source;
  }
}

TEST(ConsoleCursor, WithoutAConsoleTheLogicalCursorStillMoves) {
  int column = -1, row = -1;
  run_on_console("cursor 5, 10\ncursor 7\ncursor , 3", nullptr, [&](Runtime& rt) {
    column = rt.console.column;
    row = rt.console.row;
  });
  // The values are zero-based. Row 10 becomes column 9, then row 7 gives row 6, and column 3 gives
  // column 2.
  EXPECT_EQ(column, 2);
  EXPECT_EQ(row, 6);
}

TEST(ConsoleScreen, ClearFillsWithTheAttributeAndHomesTheCursor) {
  FakeConsole console;
  console.x = 10;
  console.y = 5;
  console.at(3, 3).ch = 'x';
  run_on_console("color 14, 1\ncls", &console);
  EXPECT_EQ(console.clears, 1);
  EXPECT_EQ(console.x, 0);
  EXPECT_EQ(console.y, 0);
  // cls clears with the current attribute, 14 + 1*16 = 30, so the 'x' at (3,3) is gone as well.
  for (const os::CharCell& c : console.cells) ASSERT_EQ(c, (os::CharCell{' ', 0, 30}));
}

TEST(ConsoleScreen, TitleIsTheText) {
  FakeConsole console;
  run_on_console("title \"tail\" + \"run\"", &console);
  EXPECT_EQ(console.title, "tailrun");
  run_on_console("title 5", &console);
  // A numeric operand sets an empty title.
  EXPECT_EQ(console.title, "");
}

TEST(ConsoleCells, PokeAndPeekByOffset) {
  FakeConsole console;
  // Offsets count 2 bytes per cell of an 80x25 screen. Even offsets hold the character and odd
  // offsets the attribute. For example, 161 is the attribute of cell 80, which is (0,1). Offsets
  // 4001 and -2 lie outside, so the write is dropped and a read gives 0. cellat takes the row, the
  // column, and a part; 0 reads the character, and both 1 and 7 read the attribute. Out-of-range
  // rows and columns read 0.
  const auto run = run_on_console(
      "poke 0, 65\npoke 1, 31\npoke 161, 0x1E\npoke 4001, 66\npoke -2, 67\n"
      "poke 3998, 0x145\n"
      "print screencell(0)\nprint screencell(1)\nprint screencell(4001)\nprint screencell(-1)\n"
      "print cellat(1, 1, 0)\nprint cellat(1, 1, 1)\nprint cellat(2, 1, 7)\n"
      "print cellat(0, 1, 0)\nprint cellat(26, 1, 0)\nprint cellat(1, 81, 0)",
      &console);
  EXPECT_EQ(run.out, "65\r\n31\r\n0\r\n0\r\n65\r\n31\r\n30\r\n0\r\n0\r\n0\r\n");
  EXPECT_EQ(console.at(0, 0), (os::CharCell{'A', 0, 31}));
  EXPECT_EQ(console.at(0, 1).attribute, 0x1E);
  // 0x145 keeps its low byte 0x45, which lands in cell 3998/2 = 1999, the last cell (79,24).
  EXPECT_EQ(console.at(79, 24).ch, 0x45);  // the character keeps the low byte
  int changed = 0;
  // Only three cells differ from the starting blank, so the pokes outside the screen wrote
  // nothing.
  for (const os::CharCell& c : console.cells) changed += !(c == os::CharCell{' ', 0, 7});
  EXPECT_EQ(changed, 3);
}

// 4000/2 = 2000 = 25*80, so with 30 rows the offset reaches column 0 of row 25.
TEST(ConsoleCells, OffsetFourThousandIsRowTwentyFive) {
  FakeConsole console(80, 30);
  const auto run = run_on_console("poke 4000, 90\nprint screencell(4000)", &console);
  EXPECT_EQ(run.out, "90\r\n");
  EXPECT_EQ(console.at(0, 25).ch, 90);
}

TEST(ConsoleCells, WithoutAConsolePeeksGiveZero) {
  const auto run = run_on_console(
      "poke 0, 65\nprint screencell(0)\nprint cellat(1, 1, 0)\nprint pagecell(0, 0)\n"
      "print cursorcol(5)\nprint cursorrow()\nprint inkey() = \"\"",
      nullptr);
  // Every read gives 0 without a console, and the poke is dropped. inkey() returns empty text, so
  // the comparison prints -1.
  EXPECT_EQ(run.out, "0\r\n0\r\n0\r\n0\r\n0\r\n-1\r\n");
}

TEST(ConsoleCells, CursorFunctionsAreOneBased) {
  FakeConsole console;
  console.x = 7;
  console.y = 3;
  const auto run = run_on_console("print cursorcol(0)\nprint cursorrow()", &console);
  // The console's zero-based 7 and 3 come back as 8 and 4.
  EXPECT_EQ(run.out, "8\r\n4\r\n");
}

TEST(ScreenPages, PokePageAndPageCellWrapPageNumbers) {
  FakeConsole console;
  // For pagepoke and pagecell, page numbers 8 and 9 stand for 0 and 1. Page 0 is the console, so
  // offset 2 sets the character of (1,0) to 'C'. On a page, offset 4000 is still kept, but 4001 is
  // dropped. pagecell(1.6, 0) reads page 2, which is still empty, so 1.6 is rounded rather than
  // cut.
  const auto run = run_on_console(
      "pagepoke 9, 0, 66\npagepoke 1, 1, 0x1F\npagepoke 0, 2, 67\npagepoke -1, 4, 68\n"
      "pagepoke 2, 4001, 69\npagepoke 3, 4000, 70\n"
      "print pagecell(1, 0)\nprint pagecell(9, 1)\nprint pagecell(8, 2)\nprint pagecell(0, 2)\n"
      "print pagecell(-1, 0)\nprint pagecell(2, 4001)\nprint pagecell(3, 4000)\nprint "
      "pagecell(1.6, 0)",
      &console);
  EXPECT_EQ(run.out, "66\r\n31\r\n67\r\n67\r\n0\r\n0\r\n70\r\n0\r\n");
  EXPECT_EQ(console.at(1, 0).ch, 'C');
}

TEST(ScreenPages, SavedScreenComesBack) {
  FakeConsole console;
  console.at(0, 0) = {'H', 0, 30};
  console.at(79, 24) = {'Z', 0, 7};
  const auto run = run_on_console(
      "pagecopy 0, 3\ncls\npoke 0, 88\npagecopy 3, 4\npagecopy 8, 0\npagecopy 0, -1\n"
      "print pagecell(4, 0)\npagecopy 4, 0",
      &console);
  // Page 4 holds 'H' (72), which is the screen saved before cls, not the 88 poked afterwards.
  // Copying it back restores both corners and the blank cell between them.
  EXPECT_EQ(run.out, "72\r\n");
  EXPECT_EQ(console.at(0, 0), (os::CharCell{'H', 0, 30}));
  EXPECT_EQ(console.at(79, 24), (os::CharCell{'Z', 0, 7}));
  EXPECT_EQ(console.at(40, 10), (os::CharCell{' ', 0, 7}));
}

// A page holds only an 80x25 region. On a larger console, cells at column 80 or row 25 are not
// saved, so they stay blank after cls.
TEST(ScreenPages, OnlyTheTopLeftRegionIsSavedAndShown) {
  FakeConsole large(100, 30);
  large.at(80, 0).ch = 'L';
  large.at(0, 25).ch = 'B';
  large.at(5, 5).ch = 'S';
  run_on_console("pagecopy 0, 1\ncls\npagecopy 1, 0", &large);
  EXPECT_EQ(large.at(5, 5).ch, 'S');
  EXPECT_EQ(large.at(80, 0).ch, ' ');
  EXPECT_EQ(large.at(0, 25).ch, ' ');

  FakeConsole small(40, 10);
  small.at(39, 9).ch = 'E';
  const auto run = run_on_console(
      "pagecopy 0, 2\nprint pagecell(2, 2 * (9 * 80 + 39))\nprint pagecell(2, 2 * 50)", &small);
  EXPECT_EQ(run.out, "69\r\n0\r\n");
}

// The characters of cells [start, start + n) of a page.
std::string page_text(Runtime& rt, int page, int start, int n) {
  // The test reads cells by index, not by byte offset. Each index must lie inside the page,
  // because the pointer from cell is used unchecked.
  std::string out;
  for (int i = start; i < start + n; ++i)
    out += static_cast<char>(rt.console.pages.cell(page, i)->ch);
  return out;
}

// "cursor 3, 5" puts the logical cursor at row 2, column 4. "ab" with stay fills cells 164 and
// 165. "1.5" fills 166 to 168, and its line end moves the cursor to row 3. "c" goes to column 0 of
// row 3, and its line end leaves row 4. Nothing reaches the output stream, and cells that were
// never written stay 0.
TEST(PagePrinting, WritesAtTheLogicalCursorWithTheAttribute) {
  std::string row2, row3;
  uint16_t attribute = 0;
  int column = -1, row = -1;
  const auto run = run_on_console(
      "color 14, 1\ncursor 3, 5\npageprint 2, \"ab\", stay\npageprint 2, 1.5\n"
      "pageprint 2, \"c\"",
      nullptr, [&](Runtime& rt) {
        row2 = page_text(rt, 2, 2 * 80, 12);
        row3 = page_text(rt, 2, 3 * 80, 2);
        attribute = rt.console.pages.cell(2, 2 * 80 + 4)->attribute;
        column = rt.console.column;
        row = rt.console.row;
      });
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(row2, std::string("\0\0\0\0ab1.5\0\0\0", 12));
  EXPECT_EQ(row3, std::string("c\0", 2));
  EXPECT_EQ(attribute, 30);
  EXPECT_EQ(column, 0);
  EXPECT_EQ(row, 4);
}

TEST(PagePrinting, NumbersInPagesUseTheGeneralText) {
  std::string text;
  run_on_console(
      "pageprint 1, 42, stay\npageprint 1, \" \", stay\npageprint 1, -0.25, stay\n"
      "pageprint 1, \" \", stay\npageprint 1, 1e12, stay\npageprint 1, \" \", stay\n"
      "pageprint 1, 1/3",
      nullptr, [&](Runtime& rt) { text = page_text(rt, 1, 0, 40); });
  // Page printing writes numbers in the shorter form: 1e12 without the leading space or ".0" that
  // print uses, and 1/3 with 15 significant digits.
  EXPECT_EQ(text.substr(0, text.find('\0')), "42 -0.25 1000000000000 0.333333333333333");
}

// "cursor 25, 71" starts at cell 24*80+70 = 1990. Only cells 1990 to 2000 take an 'x', and page 4
// stays untouched, yet the column still moves on by all 40 characters to 110.
TEST(PagePrinting, TextPastThePageEndIsDropped) {
  std::string tail;
  uint8_t next_page_first = 1;
  int column = -1;
  run_on_console("cursor 25, 71\npageprint 3, string(40, \"x\"), stay", nullptr, [&](Runtime& rt) {
    tail = page_text(rt, 3, 1988, 13);
    next_page_first = rt.console.pages.cell(4, 0)->ch;
    column = rt.console.column;
  });
  EXPECT_EQ(tail, std::string("\0\0xxxxxxxxxxx", 13));
  EXPECT_EQ(next_page_first, 0);
  EXPECT_EQ(column, 110);
}

TEST(PagePrinting, PageNumbersAreBytesAndAboveSevenMeanTheConsole) {
  std::string page1;
  const auto run = run_on_console(
      "pageprint 9, \"a\"\npageprint 257, \"b\", stay\npageprint -255, \"c\", stay\n"
      "pageprint 0, 3\npageprint 8, 2.5",
      nullptr, [&](Runtime& rt) { page1 = page_text(rt, 1, 0, 2); });
  // Page numbers 9, 0 and 8 send the text to the output, where 8 uses print's form 2.500000000.
  // 257 and -255 keep the low byte 1, so "b" and "c" land on page 1 side by side.
  EXPECT_EQ(run.out, "a\r\n3\r\n2.500000000\r\n");
  EXPECT_EQ(page1, "bc");
}

// A press with a character gives that character. A press without one, or with the enhanced flag,
// gives minus the scan code. Shift, Ctrl, Alt and the lock keys give 0 in mode 0, but give minus
// their scan code in modes 1 and 7. F1 with Caps Lock on still counts.
TEST(ConsoleKeys, KeyCodesFollowTheControlKeyState) {
  struct Case {
    os::KeyPress press;
    uint8_t modifier_mode;
    int code;
  };
  const Case cases[] = {
      {{0, 'a', 30}, 0, 'a'},
      {{0, 0, 59}, 0, -59},                   // F1
      {{os::kEnhancedKey, 0, 72}, 0, -72},    // Up
      {{os::kEnhancedKey, 'x', 45}, 0, -45},  // the enhanced flag alone: no character
      {{os::kEnhancedKey | os::kLeftCtrlPressed, 0, 72}, 0, -72},
      {{os::kShiftPressed, 'A', 30}, 0, 'A'},
      {{os::kShiftPressed, 0, 42}, 0, 0},  // Shift alone
      {{os::kShiftPressed, 0, 42}, 1, -42},
      {{os::kShiftPressed, 0, 54}, 0, 0},
      {{os::kLeftCtrlPressed, 0, 29}, 0, 0},
      {{os::kLeftAltPressed, 0, 56}, 0, 0},
      {{0x80, 0, 58}, 0, 0},    // Caps Lock
      {{0x20, 0, 69}, 7, -69},  // Num Lock in the modifier-key mode
      {{0x40, 0, 70}, 0, 0},    // Scroll Lock
      {{0x80, 0, 59}, 0, -59},  // F1 with Caps Lock on
      {{0, 0, 42}, 0, -42},     // no state at all: not a modifier press
  };
  for (const Case& c : cases)
    EXPECT_EQ(key_code(c.press, c.modifier_mode), c.code)
        << c.press.control_state << " " << int(c.press.ch) << " " << c.press.scan_code;
}

TEST(ConsoleKeys, KeyTexts) {
  EXPECT_EQ(key_text(0), "");
  EXPECT_EQ(key_text('A'), "A");
  // A negative code becomes ESC followed by the byte of the scan code, so -59 gives ';'. Codes up
  // to 255 give one byte.
  EXPECT_EQ(key_text(200), "\xC8");
  EXPECT_EQ(key_text(-59), "\x1B;");
}

TEST(ConsoleKeys, TheKeyFunctionReadsOnePressPerCall) {
  FakeConsole console;
  console.keys = {{0, 0, 59}, {os::kShiftPressed, 0, 42}, {0, 'q', 16}, {os::kShiftPressed, 0, 42}};
  const auto run = run_on_console(
      "declare str[0]\n"
      "str[0] = inkey()\nprint len(str[0]), stay\nprint asc(str[0]), stay\nprint asc(mid(str[0], "
      "2, 1))\n"
      "print len(inkey())\nprint inkey()\nkeymode 1\nstr[0] = inkey()\nprint asc(mid(str[0], 2, "
      "1))\n"
      "print len(inkey())",
      &console);
  // F1 gives ESC plus ';'. Its length 2 and its codes 27 and 59 print together as "22759". Shift
  // alone consumes a press and gives empty text, so the length is 0. After "keymode 1", Shift
  // gives ESC plus chr(42). The empty queue then gives empty text.
  EXPECT_EQ(run.out, "22759\r\n0\r\nq\r\n42\r\n0\r\n");
}

TEST(ConsoleFunctions, Constants) {
  const auto run =
      run_on_console("print isconsole()\nprint pagewidth()\nprint pageheight()", nullptr);
  // isconsole() prints 1 even without a console device, and the page size is fixed at 80x25.
  EXPECT_EQ(run.out, "1\r\n80\r\n25\r\n");
}

}  // namespace
}  // namespace tailrun
