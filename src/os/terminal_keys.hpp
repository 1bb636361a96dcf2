// Keys as a VT terminal sends them: characters as bytes (UTF-8 beyond ASCII),
// the other keys as escape sequences. Each becomes the key press the system
// console would report: its character in the console's code page, and for
// keys without a character (F1, the arrows) the keyboard's scan code.
#pragma once

#include <cstddef>
#include <string_view>

#include "os/console.hpp"

namespace tailrun::os {

struct TerminalKey {
  size_t length = 0;    // bytes taken; 0 when the input stops inside a sequence
  bool is_key = false;  // false: input that is not a key (mouse, focus), to be dropped
  KeyPress press;
};

// Reads the first key of `input` (not empty). `complete` tells that no more
// bytes are coming soon: a lone escape byte is then the Escape key.
TerminalKey parse_terminal_key(std::string_view input, bool complete);

}  // namespace tailrun::os
