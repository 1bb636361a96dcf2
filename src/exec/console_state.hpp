// The console state of the runtime: the text attribute, the logical cursor,
// the screen pages, the modifier-key mode and the printer channel.
#pragma once

#include <cstdint>
#include <memory>

#include "exec/screen_pages.hpp"
#include "os/console.hpp"
#include "os/printer.hpp"

namespace tailrun {

struct ConsoleState {
  static constexpr uint16_t kInitialAttribute = 7;  // light grey on black

  // Low nibble the foreground colour, next nibble the background.
  uint16_t text_attribute = kInitialAttribute;
  // The logical cursor, 0-based: the cursor statement sets it with the
  // console's cursor; printing into a screen page goes there and moves it on.
  uint16_t column = 0;
  uint16_t row = 0;
  // Not 0: the Ctrl, Shift, Alt and lock keys pressed alone count as keys.
  uint8_t modifier_keys = 0;
  ScreenPages pages;
  // The printer channel while it is open (the runtime's printer_closed flag is 0).
  std::unique_ptr<os::PrinterChannel> printer;
  // Tests: stands in for the process's console.
  os::Console* device = nullptr;
};

}  // namespace tailrun
