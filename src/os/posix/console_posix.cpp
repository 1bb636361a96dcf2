// The console on POSIX systems: the VT terminal of standard output and input.
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "os/console.hpp"
#include "os/input_buffer.hpp"
#include "os/posix/terminal.hpp"

namespace tailrun::os {

namespace {

constexpr int kMaxCursorSize = 100;

// Each method first checks has_screen and does nothing, or reports failure, when the terminal has
// no screen.
class TerminalConsole final : public Console {
 public:
  bool buffer_info(ConsoleBufferInfo& out) override {
    if (!terminal_.has_screen()) return false;
    TerminalScreen& s = terminal_.screen();
    out.width = s.width();
    out.height = s.height();
    // The cursor reported is the screen's next output position.
    s.next_position(out.cursor_x, out.cursor_y);
    return true;
  }

  void set_attribute(uint16_t attribute) override {
    if (terminal_.has_screen()) terminal_.show_attribute(attribute);
  }

  void set_cursor_position(int x, int y) override {
    if (!terminal_.has_screen()) return;
    TerminalScreen& s = terminal_.screen();
    if (!s.contains(x, y)) return;  // outside the buffer the call fails
    s.move_cursor(x, y);
    terminal_.show_cursor_position();
  }

  void set_cursor_shape(int size, bool visible) override {
    // Sizes outside 1..100 are ignored, as is any call without a screen.
    if (!terminal_.has_screen() || size < 1 || size > kMaxCursorSize) return;
    terminal_.show_cursor_shape(size, visible);
  }

  void clear(uint16_t attribute) override {
    if (terminal_.has_screen()) terminal_.show_clear(attribute);
  }

  void set_title(const std::string& title) override {
    if (terminal_.has_screen()) terminal_.show_title(title);
  }

  bool read_cells(int x, int y, int width, int height, CharCell* cells) override {
    if (!terminal_.has_screen() || !overlaps(x, y, width, height)) return false;
    const TerminalScreen& s = terminal_.screen();
    // Cells outside the screen are left as the caller had them; the rest go row by row, so with
    // width 10 the cell at row 2, column 3 lands at index 23.
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column)
        if (s.contains(x + column, y + row))
          cells[static_cast<size_t>(row) * width + column] = s.cell(x + column, y + row);
    return true;
  }

  bool write_cells(int x, int y, int width, int height, const CharCell* cells) override {
    if (!terminal_.has_screen() || !overlaps(x, y, width, height)) return false;
    terminal_.show_cells(x, y, width, height, cells);
    return true;
  }

  bool read_key_press(KeyPress& out) override { return terminal_.read_key(out); }

 private:
  // A partial overlap is enough: x = -5 with width 10 still covers columns 0 to 4.
  bool overlaps(int x, int y, int width, int height) {
    const TerminalScreen& s = terminal_.screen();
    return width > 0 && height > 0 && x < s.width() && y < s.height() && x + width > 0 &&
           y + height > 0;
  }

  // The same process-wide terminal that read_standard_input and beep use.
  Terminal& terminal_ = Terminal::instance();
};

int64_t read_standard_input(char* out, size_t capacity, int& error) {
  Terminal& terminal = Terminal::instance();
  // With a keyboard the terminal's own line input is used; otherwise a raw read, retried when a
  // signal interrupts it, returns -1 and sets error on failure.
  if (terminal.has_keyboard()) return terminal.read_line_input(out, capacity, error);
  ssize_t n;
  do n = ::read(STDIN_FILENO, out, capacity);
  while (n < 0 && errno == EINTR);
  if (n < 0) error = errno;
  return n;
}

InputBuffer& standard_input() {
  // Built on first use and kept for the process, so buffered input survives between calls.
  static InputBuffer buffer(read_standard_input);
  return buffer;
}

}  // namespace

Console& system_console() {
  static TerminalConsole console;
  return console;
}

int32_t standard_input_handle() { return STDIN_FILENO; }
int32_t standard_output_handle() { return STDOUT_FILENO; }

bool read_stdin_line(std::string& line) { return standard_input().read_line(line); }

std::optional<std::string> read_stdin_bytes(size_t count) {
  return standard_input().read_bytes(count);
}

// No program may drive the speaker here: the terminal's bell stands in for
// the tone, and the duration is kept.
void beep(unsigned, uint32_t milliseconds) {
  Terminal& terminal = Terminal::instance();
  if (terminal.has_screen()) terminal.ring_bell();
  sleep_ms(milliseconds);
}

void sleep_ms(uint32_t milliseconds) {
  // 2500 ms becomes 2 s and 500000000 ns.
  struct timespec left {
    static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L
  };
  // nanosleep writes the time still left into left, so after a signal only the remainder is slept.
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

}  // namespace tailrun::os
