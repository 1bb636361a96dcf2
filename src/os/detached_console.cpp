// The console of a run whose output does not go to the process's own console.
#include "os/console.hpp"

namespace tailrun::os {

namespace {

class DetachedConsole final : public Console {
 public:
  bool buffer_info(ConsoleBufferInfo&) override { return false; }
  void set_attribute(uint16_t) override {}
  void set_cursor_position(int, int) override {}
  void set_cursor_shape(int, bool) override {}
  void clear(uint16_t) override {}
  void set_title(const std::string&) override {}
  bool read_cells(int, int, int, int, CharCell*) override { return false; }
  bool write_cells(int, int, int, int, const CharCell*) override { return false; }
  bool read_key_press(KeyPress&) override { return false; }
};

}  // namespace

Console& detached_console() {
  static DetachedConsole console;
  return console;
}

}  // namespace tailrun::os
