// The key function: a key press read without waiting, as a number and as the
// text the program gets.
#pragma once

#include <cstdint>
#include <string>

#include "os/console.hpp"
#include "runtime/runtime.hpp"

namespace tailrun {

// The code of a key press: its character when it has one, else minus its scan
// code. The Ctrl, Shift, Alt and lock keys pressed alone give 0 (no key)
// unless the modifier-key mode is on. The enhanced-key flag alone marks a key
// without a character whatever its character field says.
int key_code(const os::KeyPress& press, uint8_t modifier_keys);

// The key function's text of a code: "" for 0, the character, or the escape
// character followed by the character of the scan code.
std::string key_text(int code);

// The code of the next key press on the program's console; 0 when none is waiting.
int read_key_code(Runtime& rt);

}  // namespace tailrun
