// Keys as a terminal sends them, and the console's code page on a UTF-8
// terminal.
#include "os/terminal_keys.hpp"

#include <gtest/gtest.h>

#include "os/cp437.hpp"

namespace tailrun::os {
namespace {

TEST(TerminalKeys, SequencesBecomeKeyPresses) {
  struct Case {
    std::string input;
    size_t length;
    uint8_t ch;
    uint16_t scan;
    uint32_t state;
  };
  // Each case: the input, the bytes one key takes from its front, then the character, scan code
  // and control state. "?x" and "\x1b[24~x" show that bytes after the first key are left, DEL
  // becomes backspace (8), Ctrl bytes 1 to 26 and NUL carry kLeftCtrlPressed, UTF-8 is mapped into
  // the code page with '?' for the euro sign, and a byte that is not UTF-8 is taken as itself.
  const Case cases[] = {
      {"a", 1, 'a', 30, 0},
      {"A", 1, 'A', 30, kShiftPressed},
      {"?x", 1, '?', 53, kShiftPressed},
      {" ", 1, ' ', 57, 0},
      {"\r", 1, 13, 28, 0},
      {"\t", 1, 9, 15, 0},
      {"\x7f", 1, 8, 14, 0},
      {"\x01", 1, 1, 30, kLeftCtrlPressed},
      {"\x1a", 1, 26, 44, kLeftCtrlPressed},
      {std::string(1, '\0'), 1, 0, 3, kLeftCtrlPressed},
      {"\x1bOP", 3, 0, 59, 0},                 // F1
      {"\x1bOS", 3, 0, 62, 0},                 // F4
      {"\x1b[15~", 5, 0, 63, 0},               // F5
      {"\x1b[21~", 5, 0, 68, 0},               // F10
      {"\x1b[23~", 5, 0, 87, 0},               // F11
      {"\x1b[24~x", 5, 0, 88, 0},              // F12
      {"\x1b[[A", 4, 0, 59, 0},                // F1 of the Linux console
      {"\x1b[1;2P", 6, 0, 59, kShiftPressed},  // Shift+F1
      {"\x1b[A", 3, 0, 72, kEnhancedKey},      // Up
      {"\x1bOB", 3, 0, 80, kEnhancedKey},      // Down, application mode
      {"\x1b[1;5D", 6, 0, 75, kEnhancedKey | kLeftCtrlPressed},
      {"\x1b[H", 3, 0, 71, kEnhancedKey},
      {"\x1b[4~", 4, 0, 79, kEnhancedKey},
      {"\x1b[2~", 4, 0, 82, kEnhancedKey},
      {"\x1b[3~", 4, 0, 83, kEnhancedKey},
      {"\x1b[5~", 4, 0, 73, kEnhancedKey},
      {"\x1b[6~", 4, 0, 81, kEnhancedKey},
      {"\x1b[E", 3, 0, 76, 0},              // keypad 5
      {"\x1b[Z", 3, 9, 15, kShiftPressed},  // Shift+Tab
      {"\x1bOM", 3, 13, 28, 0},             // keypad Enter
      {"\x1bOq", 3, '1', 2, 0},             // keypad 1
      {"\x1bx", 2, 'x', 45, kLeftAltPressed},
      {"\x1b\x1b[A", 1, 27, 1, 0},      // Escape, then Up
      {"\xc3\xa9", 2, 0x82, 0, 0},      // é
      {"\xe2\x94\x82", 3, 0xB3, 0, 0},  // a box-drawing line
      {"\xe2\x82\xac", 3, '?', 0, 0},   // the euro sign is not in the code page
      {"\xe9!", 1, 0xE9, 0, 0},         // not UTF-8: the byte
  };
  for (const Case& c : cases) {
    const TerminalKey k = parse_terminal_key(c.input, false);
    EXPECT_EQ(k.length, c.length) << c.input;
    EXPECT_TRUE(k.is_key) << c.input;
    EXPECT_EQ(k.press.ch, c.ch) << c.input;
    EXPECT_EQ(k.press.scan_code, c.scan) << c.input;
    EXPECT_EQ(k.press.control_state, c.state) << c.input;
  }
}

TEST(TerminalKeys, IncompleteSequencesWaitUnlessTheInputIsComplete) {
  for (const std::string input :
       {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\xc3", "\x1b[[", "\x1b[M!"}) {
    EXPECT_EQ(parse_terminal_key(input, false).length, 0u) << input;
    // With the input marked complete, a lone escape is the Escape key (1 byte), "\x1bO" becomes
    // Alt+O (2 bytes), a lone UTF-8 lead byte is taken as one byte, and every other prefix is
    // taken whole.
    EXPECT_EQ(parse_terminal_key(input, true).length, input == "\x1bO"  ? 2u
                                                      : input == "\xc3" ? 1u
                                                      : input == "\x1b" ? 1u
                                                                        : input.size())
        << input;
  }
  const TerminalKey escape = parse_terminal_key("\x1b", true);
  EXPECT_TRUE(escape.is_key);
  EXPECT_EQ(escape.press.ch, 27);
  EXPECT_EQ(escape.press.scan_code, 1);
  const TerminalKey alt_o = parse_terminal_key("\x1bO", true);
  EXPECT_EQ(alt_o.press.ch, 'O');
  // Alt+O also carries Shift because the letter is upper case.
  EXPECT_EQ(alt_o.press.control_state, kLeftAltPressed | kShiftPressed);
}

TEST(TerminalKeys, InputThatIsNotAKeyIsMarkedForDropping) {
  // Focus reports, mouse reports, unknown "~" numbers and unknown final letters are consumed whole
  // with is_key false, so a caller can skip exactly those bytes.
  for (const std::string input :
       {"\x1b[I", "\x1b[O", "\x1b[<0;3;4M", "\x1b[M !!", "\x1b[99~", "\x1b[9x"}) {
    const TerminalKey k = parse_terminal_key(input, false);
    EXPECT_FALSE(k.is_key) << input;
    EXPECT_EQ(k.length, input.size()) << input;
  }
}

TEST(CodePage437, GlyphsAndBackAgain) {
  EXPECT_EQ(cp437_glyph('A'), "A");
  EXPECT_EQ(cp437_glyph(0), " ");
  EXPECT_EQ(cp437_glyph(1), "\xe2\x98\xba");     // a smiling face
  EXPECT_EQ(cp437_glyph(0xB3), "\xe2\x94\x82");  // │
  EXPECT_EQ(cp437_glyph(0xFF), "\xc2\xa0");
  std::string shown;
  // Carriage return, line feed and bell pass through as raw bytes while 0x82 becomes é, although
  // cp437_glyph(1) above gives a picture for a control byte.
  append_display_text(shown, std::string("a\r\n\x82\x07", 5));
  EXPECT_EQ(shown, "a\r\n\xc3\xa9\x07");
  EXPECT_EQ(cp437_from_utf8("caf\xc3\xa9 \xe2\x82\xac \xff"), "caf\x82 ? \xff");
  // Every byte from 128 to 255 survives the trip to UTF-8 and back.
  for (int b = 128; b < 256; ++b) {
    const std::string glyph(cp437_glyph(static_cast<uint8_t>(b)));
    EXPECT_EQ(cp437_from_utf8(glyph), std::string(1, static_cast<char>(b))) << b;
  }
}

}  // namespace
}  // namespace tailrun::os
