#include "ui/form.hpp"

#include <windowsx.h>

#include "base/error.hpp"
#include "ui/application.hpp"
#include "ui/guard.hpp"
#include "ui/screen.hpp"

namespace tailrun::ui {

namespace {

constexpr char kClassName[] = "TailrunForm";
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);

LRESULT CALLBACK form_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(l);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (form == nullptr || form->handle() == nullptr) return DefWindowProcA(window, message, w, l);
  // No C++ exception may unwind through the system's frames.
  try {
    EntryScope entry;
    return form->window_procedure(message, w, l);
  } catch (...) {
    return 0;
  }
}

void register_class() {
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXA c{};
  c.cbSize = sizeof c;
  c.style = CS_DBLCLKS;
  c.lpfnWndProc = form_procedure;
  c.hInstance = GetModuleHandleA(nullptr);
  c.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  c.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  c.lpszClassName = kClassName;
  RegisterClassExA(&c);
  registered = true;
}

struct Styles {
  DWORD style;
  DWORD ex_style;
};

// The window styles of border styles 0 none, 1 single, 2 sizeable, 3 dialog,
// 4 tool window, 5 sizeable tool window.
Styles styles_of(int border_style) {
  constexpr DWORD kFrame = WS_CAPTION | WS_SYSMENU;
  switch (border_style) {
    case 0: return {WS_POPUP, 0};
    case 1: return {kFrame | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 0};
    case 3: return {kFrame | DS_MODALFRAME, WS_EX_DLGMODALFRAME};
    case 4: return {kFrame, WS_EX_TOOLWINDOW};
    case 5: return {kFrame | WS_THICKFRAME, WS_EX_TOOLWINDOW};
    default: return {WS_OVERLAPPEDWINDOW, 0};
  }
}

MouseButton button_of(UINT message) {
  switch (message) {
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: return MouseButton::Right;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: return MouseButton::Middle;
    default: return MouseButton::Left;
  }
}

}  // namespace

int shift_code() {
  int code = 0;
  if (GetKeyState(VK_SHIFT) < 0) code += 256;
  if (GetKeyState(VK_MENU) < 0) code += 16;
  if (GetKeyState(VK_CONTROL) < 0) code += 1;
  return code;
}

Form::Form() : color_(kButtonFace) {
  register_class();
  background_ = CreateSolidBrush(color_to_rgb(color_));
  const Styles s = styles_of(border_style_);
  window_ = CreateWindowExA(s.ex_style, kClassName, "", s.style | WS_CLIPCHILDREN, CW_USEDEFAULT,
                            CW_USEDEFAULT, 320, 240, nullptr, nullptr, GetModuleHandleA(nullptr), this);
  // Without a window (no display to show it on) every member would act on
  // nothing: the form refuses to exist instead.
  if (window_ == nullptr) {
    const DWORD error = GetLastError();
    DeleteObject(background_);
    raise("Error creating window handle (system error " + std::to_string(error) + ")");
  }
  canvas_.set_window(window_);
}

Form::~Form() {
  if (window_ != nullptr) {
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  DeleteObject(background_);
}

void Form::remove_message_handler(MessageHandler* handler) {
  std::erase(handlers_, handler);
}

std::string Form::caption() const {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(window_)) + 1, '\0');
  text.resize(static_cast<size_t>(GetWindowTextA(window_, text.data(), static_cast<int>(text.size()))));
  return text;
}

void Form::set_caption(const std::string& text) { SetWindowTextA(window_, text.c_str()); }

RECT Form::bounds() const {
  RECT r{};
  GetWindowRect(window_, &r);
  return r;
}

void Form::set_bounds(int left, int top, int width, int height) {
  SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int Form::client_width() const {
  RECT r{};
  GetClientRect(window_, &r);
  return r.right;
}

int Form::client_height() const {
  RECT r{};
  GetClientRect(window_, &r);
  return r.bottom;
}

void Form::set_client_size(int width, int height) {
  const RECT b = bounds();
  set_bounds(b.left, b.top, b.right - b.left - client_width() + width,
             b.bottom - b.top - client_height() + height);
}

void Form::set_color(COLORREF color) {
  color_ = color;
  DeleteObject(background_);
  background_ = CreateSolidBrush(color_to_rgb(static_cast<int32_t>(color)));
  InvalidateRect(window_, nullptr, TRUE);
}

void Form::set_border_style(int style) {
  if (style < 0 || style > 5) return;
  border_style_ = style;
  const Styles s = styles_of(style);
  const LONG_PTR kept = GetWindowLongPtrA(window_, GWL_STYLE) & (WS_VISIBLE | WS_DISABLED |
                                                                 WS_MINIMIZE | WS_MAXIMIZE);
  SetWindowLongPtrA(window_, GWL_STYLE, static_cast<LONG_PTR>(s.style | WS_CLIPCHILDREN) | kept);
  SetWindowLongPtrA(window_, GWL_EXSTYLE, static_cast<LONG_PTR>(s.ex_style));
  SetWindowPos(window_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

int Form::window_state() const {
  if (IsIconic(window_)) return 1;
  if (IsZoomed(window_)) return 2;
  return 0;
}

void Form::set_window_state(int state) {
  static constexpr int kShow[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
  if (state < 0 || state > 2) return;
  if (visible()) {
    ShowWindow(window_, kShow[state]);
    return;
  }
  // A hidden window keeps the state for when it is shown.
  WINDOWPLACEMENT p{};
  p.length = sizeof p;
  GetWindowPlacement(window_, &p);
  p.showCmd = SW_HIDE;
  SetWindowPlacement(window_, &p);
  LONG_PTR style = GetWindowLongPtrA(window_, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_MINIMIZE | WS_MAXIMIZE);
  if (state == 1) style |= WS_MINIMIZE;
  if (state == 2) style |= WS_MAXIMIZE;
  SetWindowLongPtrA(window_, GWL_STYLE, style);
}

void Form::set_visible(bool visible) {
  if (visible) {
    show();
  } else {
    ShowWindow(window_, SW_HIDE);
  }
}

void Form::center_on_screen() {
  const RECT b = bounds();
  const int w = b.right - b.left, h = b.bottom - b.top;
  set_bounds((GetSystemMetrics(SM_CXSCREEN) - w) / 2, (GetSystemMetrics(SM_CYSCREEN) - h) / 2, w, h);
}

void Form::repaint() {
  InvalidateRect(window_, nullptr, TRUE);
  UpdateWindow(window_);
}

void Form::show() {
  if (!visible()) {
    if (events_ != nullptr) events_->on_show();
    const LONG_PTR style = GetWindowLongPtrA(window_, GWL_STYLE);
    ShowWindow(window_, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                        : (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
                                                 : SW_SHOW);
  }
  SetForegroundWindow(window_);
  BringWindowToTop(window_);
  UpdateWindow(window_);
}

CloseAction Form::ask_close_action() {
  CloseAction action = CloseAction::Hide;
  if (events_ != nullptr) events_->on_close(action);
  return action;
}

void Form::close() {
  if (modal_) {
    modal_result_ = 2;  // cancel: the modal loop asks for the close action
    return;
  }
  switch (ask_close_action()) {
    case CloseAction::None: break;
    case CloseAction::Minimize: ShowWindow(window_, SW_MINIMIZE); break;
    default: hide(); break;  // a form is never destroyed: freeing hides it
  }
}

namespace {

struct Disabled {
  HWND keep;
  std::vector<HWND> windows;
};

BOOL CALLBACK disable_window(HWND window, LPARAM data) {
  auto* d = reinterpret_cast<Disabled*>(data);
  if (window != d->keep && IsWindowVisible(window) && IsWindowEnabled(window)) {
    EnableWindow(window, FALSE);
    d->windows.push_back(window);
  }
  return TRUE;
}

}  // namespace

int Form::show_modal() {
  Disabled others{window_, {}};
  EnumThreadWindows(GetCurrentThreadId(), disable_window, reinterpret_cast<LPARAM>(&others));
  modal_ = true;
  modal_result_ = 0;
  show();
  for (;;) {
    Application::run_until([this] { return modal_result_ != 0 || !visible(); });
    if (modal_result_ == 0) break;  // hidden, or the loop ended
    if (ask_close_action() != CloseAction::None) break;
    modal_result_ = 0;
  }
  modal_ = false;
  for (HWND w : others.windows) EnableWindow(w, TRUE);
  hide();
  const int result = modal_result_;
  return result;
}

bool Form::mouse_message(UINT message, WPARAM w, LPARAM l) {
  if (events_ == nullptr) return false;
  const int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
  const int shift = shift_code();
  (void)w;
  switch (message) {
    case WM_MOUSEMOVE:
      events_->on_mouse_move(x, y, shift);
      return true;
    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      if (message == WM_LBUTTONDOWN) {
        clicked_ = true;
        SetCapture(window_);
      }
      events_->on_mouse_down(button_of(message), x, y, shift);
      return true;
    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
      if (message == WM_LBUTTONUP) {
        if (GetCapture() == window_) ReleaseCapture();
        if (clicked_) {
          clicked_ = false;
          if (x >= 0 && y >= 0 && x < client_width() && y < client_height()) events_->on_click();
        }
      }
      events_->on_mouse_up(button_of(message), x, y, shift);
      return true;
    default:
      return false;
  }
}

bool Form::key_message(UINT message, WPARAM w) {
  if (events_ == nullptr) return false;
  switch (message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN:
      events_->on_key_down(static_cast<int>(w & 0xFFFF), shift_code());
      return message == WM_KEYDOWN;
    case WM_CHAR:
      events_->on_key_press(static_cast<int>(w & 0xFF));
      return true;
    case WM_KEYUP: case WM_SYSKEYUP:
      events_->on_key_up(static_cast<int>(w & 0xFFFF), shift_code());
      return message == WM_KEYUP;
    default:
      return false;
  }
}

void Form::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window_, &ps);
  if (events_ != nullptr) {
    canvas_.attach(dc);
    events_->on_paint();
    canvas_.detach();
  }
  EndPaint(window_, &ps);
}

LRESULT Form::window_procedure(UINT message, WPARAM w, LPARAM l) {
  for (MessageHandler* handler : handlers_) {
    LRESULT result = 0;
    if (handler->handle(window_, message, w, l, result)) return result;
  }
  if (message >= WM_MOUSEFIRST && message <= WM_MBUTTONUP && mouse_message(message, w, l)) return 0;
  if (message >= WM_KEYFIRST && message <= WM_SYSKEYUP && key_message(message, w)) return 0;
  switch (message) {
    case WM_ERASEBKGND: {
      RECT r{};
      GetClientRect(window_, &r);
      FillRect(reinterpret_cast<HDC>(w), &r, background_);
      return 1;
    }
    case WM_PAINT:
      paint();
      return 0;
    case WM_SIZE:
      if (events_ != nullptr) events_->on_resize();
      return 0;
    case WM_CLOSE:
      close();
      return 0;
    case WM_SETCURSOR:
      // The application-wide cursor, while one is set, over the client area.
      if (LOWORD(l) == HTCLIENT && Screen::show_cursor_over_client()) return TRUE;
      return DefWindowProcA(window_, message, w, l);
    default:
      return DefWindowProcA(window_, message, w, l);
  }
}

}  // namespace tailrun::ui
