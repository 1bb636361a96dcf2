// The console on Windows: the system console's API on the standard handles.
// Every call fails on its own when a handle is redirected; failures are
// ignored.
#include <windows.h>

#include <vector>

#include "os/console.hpp"
#include "os/input_buffer.hpp"

namespace tailrun::os {

namespace {

// Each call asks the system again for the standard handle, so no handle is cached and every
// console call below goes to whatever handle is current at that moment.
HANDLE output_handle() { return GetStdHandle(STD_OUTPUT_HANDLE); }
HANDLE input_handle() { return GetStdHandle(STD_INPUT_HANDLE); }

// Console coordinates are SHORT values; anything outside this range would wrap in the cast, for
// example 40000 would become a negative coordinate.
bool fits_short(int v) { return v >= -32768 && v <= 32767; }

COORD coord(int x, int y) { return COORD{static_cast<SHORT>(x), static_cast<SHORT>(y)}; }

// UnicodeChar is zeroed first so that the high byte of the character union is clear. Then only the
// low byte carries the cell's character, so ch 0x41 gives 0x0041. The result serves both as the
// write buffer and as the initial content of a read buffer.
std::vector<CHAR_INFO> to_char_info(const CharCell* cells, size_t count) {
  std::vector<CHAR_INFO> out(count);
  for (size_t i = 0; i < count; ++i) {
    out[i].Char.UnicodeChar = 0;
    out[i].Char.AsciiChar = static_cast<CHAR>(cells[i].ch);
    out[i].Attributes = cells[i].attribute;
  }
  return out;
}

// The first pending input event is a key event; other events empty the queue.
bool key_waiting(HANDLE in) {
  INPUT_RECORD record;
  DWORD count = 0;
  // Peeking leaves the event in the queue, so read_key_press can still read the key that was found
  // here.
  if (!PeekConsoleInputA(in, &record, 1, &count) || count == 0) return false;
  if (record.EventType == KEY_EVENT) return true;
  // The flush discards every pending event, including key events that were queued behind the
  // non-key one.
  FlushConsoleInputBuffer(in);
  return false;
}

class SystemConsole final : public Console {
 public:
  // Reports the size of the whole screen buffer, not of the visible window. The call returns false
  // when the output handle is not a console.
  bool buffer_info(ConsoleBufferInfo& out) override {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(output_handle(), &info)) return false;
    out.width = info.dwSize.X;
    out.height = info.dwSize.Y;
    out.cursor_x = info.dwCursorPosition.X;
    out.cursor_y = info.dwCursorPosition.Y;
    return true;
  }

  void set_attribute(uint16_t attribute) override {
    SetConsoleTextAttribute(output_handle(), attribute);
  }

  void set_cursor_position(int x, int y) override {
    // An out-of-range position is ignored without any report to the caller.
    if (fits_short(x) && fits_short(y)) SetConsoleCursorPosition(output_handle(), coord(x, y));
  }

  void set_cursor_shape(int size, bool visible) override {
    // A negative size leaves the cursor unchanged.
    if (size < 0) return;
    CONSOLE_CURSOR_INFO info{static_cast<DWORD>(size), visible ? TRUE : FALSE};
    SetConsoleCursorInfo(output_handle(), &info);
  }

  void clear(uint16_t attribute) override {
    const HANDLE out = output_handle();
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(out, &info)) return;
    // Counts every cell of the buffer, so the fills from (0,0) cover it entirely; an 80 by 300
    // buffer gives 24000 cells.
    const DWORD cells = static_cast<DWORD>(info.dwSize.X) * static_cast<DWORD>(info.dwSize.Y);
    DWORD written = 0;
    FillConsoleOutputCharacterA(out, ' ', cells, coord(0, 0), &written);
    FillConsoleOutputAttribute(out, attribute, cells, coord(0, 0), &written);
    SetConsoleCursorPosition(out, coord(0, 0));
  }

  void set_title(const std::string& title) override { SetConsoleTitleA(title.c_str()); }

  // cells must hold width*height entries in row order. The buffer is prefilled from them, so any
  // cell the system does not read comes back with the caller's own values. For x=0, y=0, width=3,
  // height=2 the region is {0,0,2,1} and 6 cells are copied back.
  bool read_cells(int x, int y, int width, int height, CharCell* cells) override {
    if (!valid_rectangle(x, y, width, height)) return false;
    const size_t count = static_cast<size_t>(width) * height;
    std::vector<CHAR_INFO> buffer = to_char_info(cells, count);
    SMALL_RECT region = rectangle(x, y, width, height);
    if (!ReadConsoleOutputA(output_handle(), buffer.data(), coord(width, height), coord(0, 0),
                            &region))
      return false;
    for (size_t i = 0; i < count; ++i) {
      cells[i].ch = static_cast<uint8_t>(buffer[i].Char.AsciiChar);
      cells[i].attribute = buffer[i].Attributes;
    }
    return true;
  }

  // The same rectangle rules as read_cells apply. The system clips the region to the screen buffer
  // and still reports success for the part it wrote.
  bool write_cells(int x, int y, int width, int height, const CharCell* cells) override {
    if (!valid_rectangle(x, y, width, height)) return false;
    std::vector<CHAR_INFO> buffer = to_char_info(cells, static_cast<size_t>(width) * height);
    SMALL_RECT region = rectangle(x, y, width, height);
    return WriteConsoleOutputA(output_handle(), buffer.data(), coord(width, height), coord(0, 0),
                               &region) != 0;
  }

  // Never blocks: it returns false as soon as no key event is first in the queue, and it consumes
  // key-up events while searching for a key-down.
  bool read_key_press(KeyPress& out) override {
    const HANDLE in = input_handle();
    while (key_waiting(in)) {
      INPUT_RECORD record;
      DWORD count = 0;
      if (!ReadConsoleInputA(in, &record, 1, &count) || count == 0) return false;
      if (record.EventType != KEY_EVENT || !record.Event.KeyEvent.bKeyDown) continue;
      const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
      out.control_state = key.dwControlKeyState;
      out.ch = static_cast<uint8_t>(key.uChar.AsciiChar);
      out.scan_code = key.wVirtualScanCode;
      return true;
    }
    return false;
  }

 private:
  // Both the top-left and the bottom-right corner must fit a SHORT. For example x=32767 with
  // width=2 puts the right edge at 32768 and is rejected.
  static bool valid_rectangle(int x, int y, int width, int height) {
    return width > 0 && height > 0 && fits_short(x) && fits_short(y) && fits_short(x + width - 1) &&
           fits_short(y + height - 1);
  }

  static SMALL_RECT rectangle(int x, int y, int width, int height) {
    return SMALL_RECT{static_cast<SHORT>(x), static_cast<SHORT>(y),
                      static_cast<SHORT>(x + width - 1), static_cast<SHORT>(y + height - 1)};
  }
};

// Returns the byte count, or 0 at end of input, or -1 with error set to the system's error code.
int64_t read_standard_input(char* out, size_t capacity, int& error) {
  DWORD read = 0;
  if (ReadFile(input_handle(), out, static_cast<DWORD>(capacity), &read, nullptr)) return read;
  const DWORD code = GetLastError();
  if (code == ERROR_BROKEN_PIPE || code == ERROR_HANDLE_EOF) return 0;  // the writer is done
  error = static_cast<int>(code);
  return -1;
}

InputBuffer& standard_input() {
  // A function-local static, so exactly one buffer exists per process; it is built on first use,
  // and that initialisation is thread-safe.
  static InputBuffer buffer(read_standard_input);
  return buffer;
}

}  // namespace

Console& system_console() {
  static SystemConsole console;
  return console;
}

int32_t standard_input_handle() {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(input_handle()));
}

int32_t standard_output_handle() {
  return static_cast<int32_t>(reinterpret_cast<intptr_t>(output_handle()));
}

bool read_stdin_line(std::string& line) { return standard_input().read_line(line); }

std::optional<std::string> read_stdin_bytes(size_t count) {
  return standard_input().read_bytes(count);
}

// Beep blocks for the tone's duration where a speaker or sound device plays
// it and returns at once where none does; the duration is kept either way.
void beep(unsigned frequency, uint32_t milliseconds) {
  // The subtraction is unsigned, so it survives the tick counter wrapping: a start of 0xFFFFFF00
  // and an end of 0x00000064 give 356 ms.
  const DWORD start = GetTickCount();
  Beep(frequency, milliseconds);
  const DWORD spent = GetTickCount() - start;
  if (spent < milliseconds) Sleep(milliseconds - spent);
}

void sleep_ms(uint32_t milliseconds) { Sleep(milliseconds); }

}  // namespace tailrun::os
