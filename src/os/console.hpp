// The text console of the process: the screen buffer's character cells, the
// text colours, the cursor, the window title, key presses, standard input and
// the speaker. os/win32/ drives the system console through its API on the
// standard handles; os/posix/ drives a VT terminal and answers cell reads from
// a shadow of what the runtime showed on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tailrun::os {

// One character cell of a screen buffer: the character code, a zero byte and
// the attribute (low nibble the foreground colour, next nibble the background).
struct CharCell {
  uint8_t ch = 0;
  uint8_t zero = 0;
  uint16_t attribute = 0;

  bool operator==(const CharCell&) const = default;
};

// The screen buffer's size and the cursor, in cells, 0-based.
struct ConsoleBufferInfo {
  int width = 0;
  int height = 0;
  int cursor_x = 0;
  int cursor_y = 0;
};

// The control-key state of a key press, as the system console reports it.
inline constexpr uint32_t kRightAltPressed = 0x01;
inline constexpr uint32_t kLeftAltPressed = 0x02;
inline constexpr uint32_t kRightCtrlPressed = 0x04;
inline constexpr uint32_t kLeftCtrlPressed = 0x08;
inline constexpr uint32_t kShiftPressed = 0x10;
inline constexpr uint32_t kEnhancedKey = 0x100;

// A key going down: its control-key state, its character (0 for keys without
// one, such as F1 or the arrows) and the keyboard's scan code of the key.
struct KeyPress {
  uint32_t control_state = 0;
  uint8_t ch = 0;
  uint16_t scan_code = 0;
};

// A console screen buffer and its input. When the process has no console (its
// output goes to a file or a pipe) every call fails: queries return false and
// changes do nothing, as the system console's own calls do then.
class Console {
 public:
  virtual ~Console() = default;

  virtual bool buffer_info(ConsoleBufferInfo& out) = 0;
  // The attribute of the characters written from now on.
  virtual void set_attribute(uint16_t attribute) = 0;
  virtual void set_cursor_position(int x, int y) = 0;
  // A visible cursor of `size` percent of the cell (1 to 100), or a hidden one.
  // Sizes outside 1 to 100 fail.
  virtual void set_cursor_shape(int size, bool visible) = 0;
  // Fills the whole buffer with spaces in `attribute`; the cursor goes to the top-left.
  virtual void clear(uint16_t attribute) = 0;
  virtual void set_title(const std::string& title) = 0;
  // Copies the rectangle at (x, y) of `width` x `height` cells between the
  // buffer and `cells` (row after row). Cells of the rectangle outside the
  // buffer are not copied. False when nothing was copied.
  virtual bool read_cells(int x, int y, int width, int height, CharCell* cells) = 0;
  virtual bool write_cells(int x, int y, int width, int height, const CharCell* cells) = 0;
  // Takes pending input events, without waiting, up to and including the first
  // key press. False when no key press is pending. Pending input that is not a
  // key (mouse, focus, window size) is discarded.
  virtual bool read_key_press(KeyPress& out) = 0;
};

// The console of this process.
Console& system_console();

// A console that is not there: every call fails. Used where the runtime's
// output goes somewhere other than the process's standard output.
Console& detached_console();

// The standard handles, as numbers a program can pass to library calls.
int32_t standard_input_handle();
int32_t standard_output_handle();

// Reads one line from standard input, without its line end. False at the end
// of the input. A failing read raises "I/O error %d".
bool read_stdin_line(std::string& line);

// Reads up to `count` bytes from standard input in one read (bytes left over by
// an earlier line read come first). Nothing when the read fails.
std::optional<std::string> read_stdin_bytes(size_t count);

// Sounds a tone of `frequency` Hz where the platform can, and returns after
// `milliseconds` in every case.
void beep(unsigned frequency, uint32_t milliseconds);

// Blocks the calling thread; nothing else runs meanwhile.
void sleep_ms(uint32_t milliseconds);

}  // namespace tailrun::os
