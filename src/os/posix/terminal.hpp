// The VT terminal on standard output and standard input, as the console of the
// process. Output is shown in the console's code page and followed by a shadow
// screen, which answers cell reads. While the program runs, the keyboard does
// not echo and keys arrive one by one, as on the system console; line reads
// switch the terminal's line editing on for their duration. The terminal is
// restored at exit and on the signals that end the process.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "os/console.hpp"
#include "os/terminal_screen.hpp"

namespace tailrun::os {

class Terminal {
 public:
  static Terminal& instance();

  // Standard output is a terminal.
  bool has_screen();
  // Standard input is a terminal of which this process is in the foreground.
  bool has_keyboard();

  // The shadow of the screen, resized to the terminal's current size. Only
  // with has_screen().
  TerminalScreen& screen();

  // Program output: the text is shown and the shadow follows it. Returns the
  // system's error number of a failing write, else 0.
  int write_text(std::string_view text);
  // Terminal control that the shadow already reflects; failures are ignored.
  void write_control(std::string_view sequence);

  // The control sequences of the console operations; each keeps the shadow in step.
  void show_attribute(uint16_t attribute);
  void show_cursor_position();
  void show_cursor_shape(int size, bool visible);
  void show_cells(int x, int y, int width, int height, const CharCell* cells);
  void show_clear(uint16_t attribute);
  void show_title(const std::string& title);
  void ring_bell();

  bool read_key(KeyPress& out);
  // Reads standard input with the terminal's line editing and echo, as a line
  // read on the system console does. Returns the count, or -1 with `error`.
  int64_t read_line_input(char* out, size_t capacity, int& error);

  // Puts the terminal back as it was found.
  void restore();
  // Takes the terminal again after another program had it: keys without echo,
  // the program's colours and cursor, and the shadow's cursor where the
  // terminal's is now.
  void resume();

 private:
  Terminal() = default;
  void start();
  void start_keyboard();
  void locate_cursor();
  bool fill_key_queue(int wait_ms);
  std::string take_waiting_input(size_t capacity);
  void drop_pending_input();

  bool started_ = false;
  bool screen_ = false;
  bool keyboard_ = false;
  std::optional<TerminalScreen> shadow_;
  std::string key_queue_;
  uint16_t shown_attribute_ = TerminalScreen::kInitialAttribute;
  std::string shown_cursor_shape_;  // the last cursor shape sequence, if any
};

// Program output to standard output when it is a terminal: nothing when it is
// not one (the caller writes the bytes itself), else the error number or 0.
std::optional<int> write_to_terminal(std::string_view bytes);

// Puts the terminal back as it was found, if the runtime changed it.
void restore_terminal();

// Takes the terminal again after a program the runtime waited for.
void resume_terminal();

}  // namespace tailrun::os
