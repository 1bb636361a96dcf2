/*
 * Turns the bytes a VT terminal sends for one key into the KeyPress the console would report: its
 * character, scan code and control-key state. parse_terminal_key decides by the first bytes. Plain
 * bytes go to plain_key, which handles control codes, UTF-8 and printable ASCII. ESC [ goes to
 * csi_key and ESC O to ss3_key, and ESC before anything else becomes that key with Alt. Characters
 * get scan codes from scan_of_char's US rows, and named keys get theirs from scan_of_final or
 * scan_of_tilde. When input stops inside a sequence and `complete` is false, the result has length
 * 0 so the caller can wait.
 */
#include "os/terminal_keys.hpp"

#include <cstdint>

#include "os/cp437.hpp"

namespace tailrun::os {

namespace {

constexpr uint8_t kEsc = 27;

// Scan codes of the keys the sequences name.
enum Scan : uint16_t {
  kScanEscape = 1,
  kScanBackspace = 14,
  kScanTab = 15,
  kScanEnter = 28,
  kScanSpace = 57,
  kScanF1 = 59,
  kScanF6 = 64,
  kScanF11 = 87,
  kScanF12 = 88,
  kScanHome = 71,
  kScanUp = 72,
  kScanPageUp = 73,
  kScanLeft = 75,
  kScanCenter = 76,
  kScanRight = 77,
  kScanEnd = 79,
  kScanDown = 80,
  kScanPageDown = 81,
  kScanInsert = 82,
  kScanDelete = 83,
};

// The scan code of the key that types an ASCII character on a US keyboard.
uint16_t scan_of_char(uint8_t c) {
  // Keys in each row are listed in scan-code order starting at kFirstScan, unshifted in kRows and
  // shifted at the same index in kShifted; '5' is index 4 of row 0, so it and '%' both give 2 + 4
  // = 6.
  static constexpr char kRows[][14] = {"1234567890-=", "qwertyuiop[]", "asdfghjkl;'`",
                                       "\\zxcvbnm,./"};
  static constexpr char kShifted[][14] = {"!@#$%^&*()_+", "QWERTYUIOP{}", "ASDFGHJKL:\"~",
                                          "|ZXCVBNM<>?"};
  static constexpr uint16_t kFirstScan[] = {2, 16, 30, 43};
  if (c == ' ') return kScanSpace;
  for (int row = 0; row < 4; ++row)
    for (int i = 0; kRows[row][i] != 0; ++i)
      if (kRows[row][i] == c || kShifted[row][i] == c) return kFirstScan[row] + i;
  // 0 for any byte found on no row, such as control codes and bytes from 128 up.
  return 0;
}

bool is_shifted(uint8_t c) {
  return (c >= 'A' && c <= 'Z') ||
         std::string_view("!@#$%^&*()_+{}:\"~|<>?").find(c) != std::string_view::npos;
}

TerminalKey key(size_t length, uint8_t ch, uint16_t scan, uint32_t state) {
  return {length, true, KeyPress{state, ch, scan}};
}

TerminalKey not_a_key(size_t length) { return {length, false, {}}; }

// A control code typed with Ctrl, or one of the keys that send one.
TerminalKey control_key(uint8_t byte) {
  switch (byte) {
    // Scan 3 is what scan_of_char gives for '@' (row 0, index 1).
    case 0: return key(1, 0, 3, kLeftCtrlPressed);  // Ctrl+@
    case '\t': return key(1, '\t', kScanTab, 0);
    case '\r': return key(1, '\r', kScanEnter, 0);
    case kEsc: return key(1, kEsc, kScanEscape, 0);
    case 127: return key(1, '\b', kScanBackspace, 0);
    default: break;
  }
  const uint8_t letter =
      byte <= 26 ? static_cast<uint8_t>('a' + byte - 1) : static_cast<uint8_t>("\\]^_"[byte - 28]);
  return key(1, byte, scan_of_char(letter), kLeftCtrlPressed);
}

// The modifier parameter of a sequence (1 + shift 1, alt 2, ctrl 4) as a control-key state.
uint32_t modifier_state(int parameter) {
  // Parameter 5 gives bits 4, Ctrl; 6 gives Shift and Ctrl; a missing parameter (0) or 1 gives no
  // modifier.
  const int bits = parameter > 1 ? parameter - 1 : 0;
  return (bits & 1 ? kShiftPressed : 0) | (bits & 2 ? kLeftAltPressed : 0) |
         (bits & 4 ? kLeftCtrlPressed : 0);
}

// A key without a character; the editing and cursor keys are the enhanced ones.
TerminalKey named_key(size_t length, uint16_t scan, uint32_t state) {
  // Enhanced covers Home through Delete except the keypad center (76).
  const bool enhanced = scan >= kScanHome && scan <= kScanDelete && scan != kScanCenter;
  return key(length, 0, scan, state | (enhanced ? kEnhancedKey : 0));
}

uint16_t scan_of_final(char final) {
  switch (final) {
    case 'A': return kScanUp;
    case 'B': return kScanDown;
    case 'C': return kScanRight;
    case 'D': return kScanLeft;
    case 'E': return kScanCenter;
    case 'F': return kScanEnd;
    case 'H': return kScanHome;
    case 'P':
    case 'Q':
    case 'R':
    case 'S': return static_cast<uint16_t>(kScanF1 + final - 'P');
    default: return 0;
  }
}

uint16_t scan_of_tilde(int number) {
  switch (number) {
    case 1:
    case 7: return kScanHome;
    case 2: return kScanInsert;
    case 3: return kScanDelete;
    case 4:
    case 8: return kScanEnd;
    case 5: return kScanPageUp;
    case 6: return kScanPageDown;
    case 23: return kScanF11;
    case 24: return kScanF12;
    default: break;
  }
  // 11 to 15 are F1 to F5 and 17 to 21 are F6 to F10: 15 gives 59 + 4 = 63. Any other number gives
  // 0, which csi_key drops.
  if (number >= 11 && number <= 15) return static_cast<uint16_t>(kScanF1 + number - 11);
  if (number >= 17 && number <= 21) return static_cast<uint16_t>(kScanF6 + number - 17);
  return 0;
}

// ESC [ parameters final.
TerminalKey csi_key(std::string_view in, bool complete) {
  if (in.size() >= 3 && in[2] == '[') {  // the Linux console's F1 to F5: ESC [ [ A
    // ESC [ [ with nothing after waits unless complete; a final other than A to E drops all four
    // bytes.
    if (in.size() < 4) return complete ? not_a_key(in.size()) : TerminalKey{};
    const char f = in[3];
    if (f >= 'A' && f <= 'E') return named_key(4, static_cast<uint16_t>(kScanF1 + f - 'A'), 0);
    return not_a_key(4);
  }
  // Only the first two parameters are kept, the number and the modifier: ESC [ 1 ; 5 A gives {1,
  // 5}, Up with Ctrl, enhanced, length 6. Digits of later parameters are read and dropped.
  int params[2] = {0, 0};
  int count = 0;
  bool private_marker = false;
  for (size_t i = 2; i < in.size(); ++i) {
    const auto c = static_cast<uint8_t>(in[i]);
    if (c >= '0' && c <= '9') {
      if (count < 2) params[count] = params[count] * 10 + (c - '0');
    } else if (c == ';') {
      ++count;
    } else if (c >= 0x3C && c <= 0x3F) {
      // A marker byte (< = > ?) makes the sequence dropped whole once its final byte arrives.
      private_marker = true;
    } else if (c >= 0x40 && c <= 0x7E) {
      if (c == 'M' && i == 2) {  // a mouse report: three more bytes
        if (in.size() >= 6) return not_a_key(6);
        return complete ? not_a_key(in.size()) : TerminalKey{};
      }
      if (private_marker) return not_a_key(i + 1);
      const uint32_t state = modifier_state(params[1]);
      // ESC [ Z is Shift+Tab; Shift is added to any modifier parameter.
      if (c == 'Z') return key(i + 1, '\t', kScanTab, state | kShiftPressed);
      const uint16_t scan =
          c == '~' ? scan_of_tilde(params[0]) : scan_of_final(static_cast<char>(c));
      return scan ? named_key(i + 1, scan, state) : not_a_key(i + 1);
    } else if (c < 0x20 || c > 0x7E) {
      // A control or non-ASCII byte ends the sequence early: the bytes before it are dropped and
      // that byte starts the next key.
      return not_a_key(i);  // broken off
    }
  }
  return complete ? not_a_key(in.size()) : TerminalKey{};
}

// ESC O final: function and cursor keys in the terminal's application mode.
TerminalKey ss3_key(std::string_view in) {
  // Called only with at least three bytes, so in[2] exists.
  const char f = in[2];
  if (f == 'M') return key(3, '\r', kScanEnter, 0);
  if (f >= 'j' && f <= 'y') {  // the keypad's characters
    // j to y map in order onto * + , - . / and 0 to 9: 'q' gives '1' with the main row's scan for
    // '1'.
    const char c = "*+,-./0123456789"[f - 'j'];
    return key(3, static_cast<uint8_t>(c), scan_of_char(static_cast<uint8_t>(c)), 0);
  }
  const uint16_t scan = scan_of_final(f);
  return scan ? named_key(3, scan, 0) : not_a_key(3);
}

// A character beyond ASCII, UTF-8 encoded.
TerminalKey utf8_key(std::string_view in, bool complete) {
  const auto lead = static_cast<uint8_t>(in[0]);
  const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  const TerminalKey the_byte = key(1, lead, 0, 0);  // not UTF-8: the byte itself
  if (length == 1) return the_byte;
  // The mask keeps the lead's payload bits, 0x1F for 2 bytes, 0x0F for 3, 0x07 for 4: C3 A9 gives
  // (0x03 << 6) | 0x29 = 0xE9.
  uint32_t cp = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    // Running out of bytes waits unless complete; a non-continuation byte gives the lead alone,
    // length 1, leaving the rest for the next call.
    if (i == in.size()) return complete ? the_byte : TerminalKey{};
    const auto c = static_cast<uint8_t>(in[i]);
    if ((c & 0xC0) != 0x80) return the_byte;
    cp = (cp << 6) | (c & 0x3F);
  }
  // A code point the code page lacks becomes '?'.
  return key(length, cp437_from_unicode(cp).value_or('?'), 0, 0);
}

TerminalKey plain_key(std::string_view in, bool complete) {
  const auto byte = static_cast<uint8_t>(in[0]);
  if (byte < 32 || byte == 127) return control_key(byte);
  if (byte >= 128) return utf8_key(in, complete);
  return key(1, byte, scan_of_char(byte), is_shifted(byte) ? kShiftPressed : 0);
}

}  // namespace

TerminalKey parse_terminal_key(std::string_view in, bool complete) {
  // in must not be empty, since in[0] is read unchecked.
  if (static_cast<uint8_t>(in[0]) != kEsc) return plain_key(in, complete);
  if (in.size() == 1) return complete ? control_key(kEsc) : TerminalKey{};
  if (in[1] == '[') return csi_key(in, complete);
  if (in[1] == 'O') {
    if (in.size() >= 3) return ss3_key(in);
    // "ESC O" alone, once complete, falls through and becomes Alt+O.
    if (!complete) return {};
  }
  // ESC ESC reports one Escape of length 1; the second ESC starts the next key.
  if (static_cast<uint8_t>(in[1]) == kEsc) return control_key(kEsc);
  // Escape before a key: that key with Alt.
  TerminalKey k = plain_key(in.substr(1), complete);
  // A wait (length 0) passes through; otherwise the ESC is counted, so ESC a is Alt+a of length 2.
  if (k.length == 0) return k;
  k.length += 1;
  k.press.control_state |= kLeftAltPressed;
  return k;
}

}  // namespace tailrun::os
