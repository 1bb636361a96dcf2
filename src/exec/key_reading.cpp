/*
 * Turns a console key press into the key function's signed code and its text. read_key_code reads
 * one press without waiting and passes it, with the runtime's modifier-key mode, to key_code.
 */
#include "exec/key_reading.hpp"

#include "exec/console_access.hpp"

namespace tailrun {

namespace {

// Scan codes of Ctrl, left Shift, right Shift, Alt, Caps Lock, Num Lock, Scroll Lock.
bool is_modifier_key(uint16_t scan) {
  switch (scan) {
    case 29:
    case 42:
    case 54:
    case 56:
    case 58:
    case 69:
    case 70: return true;
    default: return false;
  }
}

constexpr char kEscape = 27;

}  // namespace

int key_code(const os::KeyPress& press, uint8_t modifier_keys) {
  const int character = press.ch;
  const int scan = press.scan_code;
  // With no control state a press with character 97 gives 97, and one with character 0 and scan
  // code 72 gives -72.
  if (press.control_state == 0) return character != 0 ? character : -scan;
  if (press.control_state == os::kEnhancedKey) return -scan;
  if (character != 0) return character;
  // A lone modifier or lock key reports no key only while the mode is 0.
  if (modifier_keys == 0 && is_modifier_key(press.scan_code)) return 0;
  return -scan;
}

std::string key_text(int code) {
  if (code == 0) return {};
  if (code > 0) return std::string(1, static_cast<char>(code));
  return {kEscape, static_cast<char>(-code)};
}

int read_key_code(Runtime& rt) {
  os::KeyPress press;
  if (!console_device(rt).read_key_press(press)) return 0;
  return key_code(press, rt.console.modifier_keys);
}

}  // namespace tailrun
