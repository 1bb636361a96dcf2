#include "os/posix/terminal.hpp"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "os/cp437.hpp"
#include "os/terminal_keys.hpp"

namespace tailrun::os {

namespace {

constexpr int kDefaultWidth = 80;
constexpr int kDefaultHeight = 25;
// How long the terminal may take to answer the cursor position query, and how
// long the rest of an escape sequence may take to follow its first byte.
constexpr int kQueryWaitMs = 1000;
constexpr int kSequenceWaitMs = 50;

// What the signal handlers need to put the terminal back: plain data only.
struct termios g_saved_modes;
volatile sig_atomic_t g_modes_changed = 0;
volatile sig_atomic_t g_display_changed = 0;
constexpr char kDisplayReset[] = "\x1b[0m\x1b[?25h\x1b[0 q";

bool write_all(int fd, std::string_view bytes, int& error) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      error = errno;
      return false;
    }
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

// Async-signal-safe: only tcsetattr and write.
void put_terminal_back() {
  if (g_modes_changed) tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_modes);
  if (g_display_changed) {
    const ssize_t ignored = ::write(STDOUT_FILENO, kDisplayReset, sizeof kDisplayReset - 1);
    (void)ignored;
  }
}

struct termios key_modes(const struct termios& saved) {
  struct termios modes = saved;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IXON);
  modes.c_cc[VMIN] = 0;
  modes.c_cc[VTIME] = 0;
  return modes;
}

void set_key_modes() {
  struct termios modes = key_modes(g_saved_modes);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

void on_ending_signal(int signal_number) {
  put_terminal_back();
  ::signal(signal_number, SIG_DFL);
  ::raise(signal_number);
}

// Stopped from the keyboard: the shell gets its terminal back meanwhile.
void on_stop_signal(int) {
  put_terminal_back();
  ::signal(SIGTSTP, SIG_DFL);
  ::raise(SIGTSTP);
  // Running again.
  ::signal(SIGTSTP, on_stop_signal);
  if (g_modes_changed) set_key_modes();
}

void install_handler(int signal_number, void (*handler)(int)) {
  struct sigaction current;
  if (sigaction(signal_number, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

// The terminal colours of an attribute: the system console's colour bits are
// blue 1, green 2, red 4 and bright 8, the terminal's red 1, green 2, blue 4.
// Grey on black, the console's own colours, shows in the terminal's own.
std::string attribute_sequence(uint16_t attribute) {
  if ((attribute & 0xFF) == TerminalScreen::kInitialAttribute) return "\x1b[0m";
  auto ansi = [](int c) { return (c & 1 ? 4 : 0) | (c & 2) | (c & 4 ? 1 : 0); };
  const int fg = attribute & 15;
  const int bg = (attribute >> 4) & 15;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "\x1b[0;%d;%dm", (fg & 8 ? 90 : 30) + ansi(fg & 7),
                (bg & 8 ? 100 : 40) + ansi(bg & 7));
  return buffer;
}

std::string position_sequence(int x, int y) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "\x1b[%d;%dH", y + 1, x + 1);
  return buffer;
}

bool wait_for_input(int ms) {
  struct pollfd p {
    STDIN_FILENO, POLLIN, 0
  };
  return ::poll(&p, 1, ms) > 0;
}

}  // namespace

Terminal& Terminal::instance() {
  static Terminal terminal;
  return terminal;
}

bool Terminal::has_screen() {
  start();
  return screen_;
}

bool Terminal::has_keyboard() {
  start();
  return keyboard_;
}

void Terminal::start() {
  if (started_) return;
  started_ = true;
  screen_ = isatty(STDOUT_FILENO) == 1;
  keyboard_ = isatty(STDIN_FILENO) == 1 && tcgetpgrp(STDIN_FILENO) == getpgrp();
  if (keyboard_) start_keyboard();
  if (screen_) {
    shadow_.emplace(kDefaultWidth, kDefaultHeight);
    screen();
    if (keyboard_) locate_cursor();
  }
  if (screen_ || keyboard_) std::atexit(restore_terminal);
}

void Terminal::start_keyboard() {
  if (tcgetattr(STDIN_FILENO, &g_saved_modes) != 0) {
    keyboard_ = false;
    return;
  }
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) install_handler(s, on_ending_signal);
  install_handler(SIGTSTP, on_stop_signal);
  g_modes_changed = 1;
  set_key_modes();
  tcflush(STDIN_FILENO, TCIFLUSH);  // the console starts with no input pending
}

// Asks the terminal where its cursor is, so that the shadow starts there.
void Terminal::locate_cursor() {
  write_control("\x1b[6n");
  std::string reply;
  while (wait_for_input(kQueryWaitMs)) {
    char chunk[64];
    const ssize_t n = ::read(STDIN_FILENO, chunk, sizeof chunk);
    if (n <= 0) break;
    reply.append(chunk, static_cast<size_t>(n));
    const size_t start = reply.rfind("\x1b[");
    const size_t end = reply.find('R', start == std::string::npos ? reply.size() : start);
    int row = 0, column = 0;
    if (end != std::string::npos &&
        std::sscanf(reply.c_str() + start, "\x1b[%d;%dR", &row, &column) == 2) {
      shadow_->move_cursor(column - 1, row - 1);
      return;
    }
  }
}

TerminalScreen& Terminal::screen() {
  struct winsize size {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0)
    shadow_->resize(size.ws_col, size.ws_row);
  return *shadow_;
}

int Terminal::write_text(std::string_view text) {
  std::string shown;
  append_display_text(shown, text);
  int error = 0;
  if (!write_all(STDOUT_FILENO, shown, error)) return error;
  screen().feed(text);
  return 0;
}

void Terminal::write_control(std::string_view sequence) {
  int error = 0;
  write_all(STDOUT_FILENO, sequence, error);
}

void Terminal::show_attribute(uint16_t attribute) {
  screen().set_attribute(attribute);
  if (attribute == shown_attribute_) return;
  shown_attribute_ = attribute;
  g_display_changed = 1;
  write_control(attribute_sequence(attribute));
}

void Terminal::show_cursor_position() {
  TerminalScreen& s = screen();
  write_control(position_sequence(s.cursor_x(), s.cursor_y()));
}

void Terminal::show_cursor_shape(int size, bool visible) {
  g_display_changed = 1;
  // A blinking block for large cursors, a blinking underline for small ones.
  if (!visible)
    shown_cursor_shape_ = "\x1b[?25l";
  else
    shown_cursor_shape_ = size >= 50 ? "\x1b[?25h\x1b[1 q" : "\x1b[?25h\x1b[3 q";
  write_control(shown_cursor_shape_);
}

void Terminal::show_cells(int x, int y, int width, int height, const CharCell* cells) {
  TerminalScreen& s = screen();
  std::string out;
  uint16_t attribute = shown_attribute_;
  for (int row = 0; row < height; ++row) {
    bool positioned = false;
    for (int column = 0; column < width; ++column) {
      const int cx = x + column, cy = y + row;
      if (!s.contains(cx, cy)) {
        positioned = false;
        continue;
      }
      const CharCell& c = cells[static_cast<size_t>(row) * width + column];
      if (!positioned) out += position_sequence(cx, cy);
      positioned = true;
      if (c.attribute != attribute) out += attribute_sequence(c.attribute);
      attribute = c.attribute;
      out += cp437_glyph(c.ch);
      s.set_cell(cx, cy, c);
    }
  }
  // The cursor and the colours go back to where the program's text continues.
  int next_x = 0, next_y = 0;
  s.next_position(next_x, next_y);
  s.move_cursor(next_x, next_y);
  out += position_sequence(next_x, next_y);
  out += attribute_sequence(shown_attribute_);
  g_display_changed = 1;
  write_control(out);
}

void Terminal::show_clear(uint16_t attribute) {
  show_attribute(attribute);
  screen().clear();
  write_control("\x1b[2J\x1b[H");
}

void Terminal::show_title(const std::string& title) {
  std::string clean;
  for (const char c : title)
    if (static_cast<uint8_t>(c) >= 32 && c != 127) clean += c;  // no way out of the sequence
  std::string shown = "\x1b]2;";
  append_display_text(shown, clean);
  write_control(shown + "\a");
}

void Terminal::ring_bell() { write_control("\a"); }

// Takes one more byte of input: keys are read byte by byte, so that what is
// typed after a key stays with the terminal for a line read.
bool Terminal::fill_key_queue(int wait_ms) {
  if (wait_ms > 0 && !wait_for_input(wait_ms)) return false;
  char byte = 0;
  if (::read(STDIN_FILENO, &byte, 1) != 1) return false;
  key_queue_ += byte;
  return true;
}

void Terminal::drop_pending_input() {
  key_queue_.clear();
  tcflush(STDIN_FILENO, TCIFLUSH);
}

bool Terminal::read_key(KeyPress& out) {
  if (!has_keyboard()) return false;
  if (key_queue_.empty() && !fill_key_queue(0)) return false;
  TerminalKey key = parse_terminal_key(key_queue_, false);
  while (key.length == 0 && (fill_key_queue(0) || fill_key_queue(kSequenceWaitMs)))
    key = parse_terminal_key(key_queue_, false);
  if (key.length == 0) key = parse_terminal_key(key_queue_, true);
  key_queue_.erase(0, key.length);
  if (!key.is_key) {
    drop_pending_input();  // input that is not a key empties the whole queue
    return false;
  }
  out = key.press;
  return true;
}

// Input typed while keys were being read waits in the terminal without echo,
// its Enter as a carriage return: it is taken first, made a line as the line
// editing would have made it, and echoed here. The terminal's own line
// editing and echo take the rest.
int64_t Terminal::read_line_input(char* out, size_t capacity, int& error) {
  std::string line = take_waiting_input(capacity);
  if (line.find('\n') == std::string::npos && line.size() < capacity) {
    tcsetattr(STDIN_FILENO, TCSANOW, &g_saved_modes);
    ssize_t n;
    do n = ::read(STDIN_FILENO, out, capacity - line.size());
    while (n < 0 && errno == EINTR);
    set_key_modes();
    if (n < 0 && line.empty()) {
      error = errno;
      return -1;
    }
    const std::string typed = cp437_from_utf8(std::string_view(out, n > 0 ? static_cast<size_t>(n) : 0));
    if ((g_saved_modes.c_lflag & ECHO) && has_screen()) screen().feed(typed);  // echoed
    line += typed;
  }
  line.copy(out, line.size());
  return static_cast<int64_t>(line.size());
}

std::string Terminal::take_waiting_input(size_t capacity) {
  int waiting = 0;
  if (ioctl(STDIN_FILENO, FIONREAD, &waiting) != 0 || waiting <= 0) return {};
  std::string raw(std::min(capacity, static_cast<size_t>(waiting)), '\0');
  const ssize_t n = ::read(STDIN_FILENO, raw.data(), raw.size());
  raw.resize(n > 0 ? static_cast<size_t>(n) : 0);
  if (g_saved_modes.c_iflag & ICRNL) std::replace(raw.begin(), raw.end(), '\r', '\n');
  const std::string line = cp437_from_utf8(raw);
  if ((g_saved_modes.c_lflag & ECHO) && has_screen()) write_text(line);
  return line;
}

void Terminal::restore() {
  put_terminal_back();
  g_modes_changed = 0;
  g_display_changed = 0;
}

void Terminal::resume() {
  if (!started_) return;
  if (keyboard_) {
    g_modes_changed = 1;
    set_key_modes();
  }
  if (!screen_) return;
  if (shown_attribute_ != TerminalScreen::kInitialAttribute || !shown_cursor_shape_.empty()) {
    g_display_changed = 1;
    write_control(attribute_sequence(shown_attribute_) + shown_cursor_shape_);
  }
  if (keyboard_) locate_cursor();
}

std::optional<int> write_to_terminal(std::string_view bytes) {
  Terminal& t = Terminal::instance();
  if (!t.has_screen()) return std::nullopt;
  return t.write_text(bytes);
}

void restore_terminal() { Terminal::instance().restore(); }

void resume_terminal() { Terminal::instance().resume(); }

}  // namespace tailrun::os
