#include "ui/screen.hpp"

#include <map>

namespace tailrun::ui {

namespace {

// The system cursors of the standard shapes -2 to -22. Drag, multiple drag,
// the splitters and the database wait have no system cursor of their own;
// the nearest system shape stands in for each.
const LPCSTR kStandardShapes[] = {
    IDC_ARROW,        // -2 arrow
    IDC_CROSS,        // -3 cross
    IDC_IBEAM,        // -4 I-beam
    IDC_SIZEALL,      // -5 size all
    IDC_SIZENESW,     // -6
    IDC_SIZENS,       // -7
    IDC_SIZENWSE,     // -8
    IDC_SIZEWE,       // -9
    IDC_UPARROW,      // -10 up arrow
    IDC_WAIT,         // -11 hourglass
    IDC_ARROW,        // -12 drag
    IDC_NO,           // -13 no drop
    IDC_SIZEWE,       // -14 horizontal splitter
    IDC_SIZENS,       // -15 vertical splitter
    IDC_ARROW,        // -16 multiple drag
    IDC_WAIT,         // -17 database wait
    IDC_NO,           // -18 no
    IDC_APPSTARTING,  // -19 application starting
    IDC_HELP,         // -20 help
    IDC_HAND,         // -21 hand
    IDC_SIZEALL,      // -22 size all
};

constexpr int16_t kNone = -1;

HCURSOR system_cursor(LPCSTR id) { return LoadCursorA(nullptr, id); }

struct Cursors {
  HCURSOR default_cursor = system_cursor(IDC_ARROW);
  std::map<int16_t, HCURSOR> registered;
  int16_t current = 0;

  Cursors() {
    int16_t shape = -2;
    for (LPCSTR id : kStandardShapes) registered[shape--] = system_cursor(id);
  }
};

Cursors& cursors() {
  static Cursors table;
  return table;
}

// Lets the window under the mouse choose its cursor again, as a mouse move does.
bool refresh_window_under_mouse() {
  POINT p{};
  if (!GetCursorPos(&p)) return false;
  HWND window = WindowFromPoint(p);
  if (window == nullptr || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
    return false;
  const LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y));
  SendMessageA(window, WM_SETCURSOR, reinterpret_cast<WPARAM>(window),
               MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
  return true;
}

}  // namespace

int Screen::width() { return GetSystemMetrics(SM_CXSCREEN); }
int Screen::height() { return GetSystemMetrics(SM_CYSCREEN); }

POINT Screen::mouse_position() {
  POINT p{};
  if (!GetCursorPos(&p)) return POINT{};
  return p;
}

HCURSOR Screen::cursor_handle(int16_t shape) {
  if (shape == kNone) return nullptr;
  Cursors& table = cursors();
  const auto found = table.registered.find(shape);
  return found == table.registered.end() ? table.default_cursor : found->second;
}

void Screen::set_cursor_handle(int16_t shape, HCURSOR handle) {
  Cursors& table = cursors();
  if (shape == 0) {
    table.default_cursor = handle != nullptr ? handle : system_cursor(IDC_ARROW);
    return;
  }
  if (handle == nullptr)
    table.registered.erase(shape);
  else
    table.registered[shape] = handle;
}

int16_t Screen::cursor() { return cursors().current; }

void Screen::set_cursor(int16_t shape) {
  cursors().current = shape;
  if (shape == 0 && refresh_window_under_mouse()) return;
  SetCursor(cursor_handle(shape));
}

bool Screen::show_cursor_over_client(int16_t own) {
  const int16_t shape = cursors().current != 0 ? cursors().current : own;
  if (shape == 0) return false;
  SetCursor(cursor_handle(shape));
  return true;
}

}  // namespace tailrun::ui
