/*
 * Implements GraphicControl as a child window of a private window class. The class's procedure
 * finds the control through the window's user data, which is set from the creation parameter, and
 * hands each message to window_procedure inside an EntryScope. Mouse messages become listener
 * events, and a click is reported only when a left press and its release both land on the control.
 * Painting fills the background colour and then lets the listener draw on the canvas. A control
 * placed on a form registers as that form's message handler, so the form's WM_SIZE realigns it, as
 * do set_parent, set_bounds and set_align.
 */
#include "ui/graphic_control.hpp"

#include <windowsx.h>

#include "base/error.hpp"
#include "ui/guard.hpp"

namespace tailrun::ui {

namespace {

constexpr char kClassName[] = "TailrunGraphic";
constexpr int32_t kButtonFace = static_cast<int32_t>(0x8000000F);

// WM_NCCREATE brings lpCreateParams, which the constructor sets to `this`; storing it in
// GWLP_USERDATA lets every later message find the control.
LRESULT CALLBACK control_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(l);
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* control = reinterpret_cast<GraphicControl*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // window_ is assigned only after CreateWindowExA returns, and the destructor zeroes the user
  // data, so messages during creation and destruction go to DefWindowProcA.
  if (control == nullptr || control->handle() == nullptr)
    return DefWindowProcA(window, message, w, l);
  // No C++ exception may unwind through the system's frames.
  try {
    EntryScope entry;
    return control->window_procedure(message, w, l);
  } catch (...) {
    // An exception from a handler turns into a message result of 0.
    return 0;
  }
}

void register_class() {
  // The class is registered once per process, on the first construction; the flag is set whatever
  // RegisterClassExA returns.
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXA c{};
  c.cbSize = sizeof c;
  c.style = CS_DBLCLKS;
  c.lpfnWndProc = control_procedure;
  c.hInstance = GetModuleHandleA(nullptr);
  c.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  c.lpszClassName = kClassName;
  RegisterClassExA(&c);
  registered = true;
}

// The hidden window that holds controls without a parent.
HWND parking_window() {
  // Created on the first call and kept for the process; WS_POPUP without WS_VISIBLE keeps it
  // hidden, so controls parked on it are not seen.
  static HWND window = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                       GetModuleHandleA(nullptr), nullptr);
  return window;
}

// Only right and middle messages are listed; every other message, the left ones included, maps to
// Left.
MouseButton button_of(UINT message) {
  switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return MouseButton::Right;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return MouseButton::Middle;
    default:
      return MouseButton::Left;
  }
}

}  // namespace

HCURSOR cursor_of(int16_t cursor) {
  // The system's cursor identifiers, by the numbers programs use.
  static constexpr struct {
    int16_t number;
    WORD id;
  } kCursors[] = {{-2, 32512},  {-3, 32515},  {-4, 32513},  {-5, 32646},  {-6, 32643},
                  {-7, 32645},  {-8, 32642},  {-9, 32644},  {-10, 32516}, {-11, 32514},
                  {-18, 32648}, {-19, 32650}, {-20, 32651}, {-21, 32649}, {-22, 32646}};
  // A number missing from the table, 0 included, gives null, and WM_SETCURSOR then leaves the
  // cursor to the default procedure.
  for (const auto& row : kCursors)
    if (row.number == cursor) return LoadCursorA(nullptr, MAKEINTRESOURCEA(row.id));
  return nullptr;
}

// The control starts as a visible 105 x 105 child of the parking window; `this` travels as the
// creation parameter to control_procedure.
GraphicControl::GraphicControl() : color_(kButtonFace) {
  register_class();
  window_ = CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, 105,
                            105, parking_window(), nullptr, GetModuleHandleA(nullptr), this);
  if (window_ == nullptr)
    raise("Error creating window handle (system error " + std::to_string(GetLastError()) + ")");
  canvas_.set_window(window_);
}

GraphicControl::~GraphicControl() {
  if (form_ != nullptr) form_->remove_message_handler(this);
  // Clearing the user data first sends the destroy messages to DefWindowProcA instead of into this
  // object.
  SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

void GraphicControl::set_parent(HWND parent, Form* form) {
  // The old form is dropped before the new one is registered, so at most one form reports size
  // changes to this control.
  if (form_ != nullptr) form_->remove_message_handler(this);
  form_ = form;
  if (form_ != nullptr) form_->add_message_handler(this);
  SetParent(window_, parent != nullptr ? parent : parking_window());
  realign();
}

RECT GraphicControl::bounds() const {
  RECT r{};
  GetWindowRect(window_, &r);
  // GetWindowRect gives screen coordinates; the RECT's two corners are mapped as two POINTs into
  // the parent's client space.
  MapWindowPoints(nullptr, GetParent(window_), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void GraphicControl::set_bounds(int left, int top, int width, int height) {
  SetWindowPos(window_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
  realign();
}

int GraphicControl::width() const {
  const RECT r = bounds();
  return r.right - r.left;
}

int GraphicControl::height() const {
  const RECT r = bounds();
  return r.bottom - r.top;
}

void GraphicControl::set_align(int align) {
  // Out-of-range values become None; for example, 7 gives None, and realign then leaves the bounds
  // alone.
  align_ = align >= 0 && align <= 5 ? static_cast<Align>(align) : Align::None;
  realign();
}

// An aligned control takes the whole side of its parent it is aligned to
// (all of it for Client), keeping its own size across.
void GraphicControl::realign() {
  if (align_ == Align::None) return;
  RECT area{};
  GetClientRect(GetParent(window_), &area);
  RECT r = bounds();
  const int w = r.right - r.left, h = r.bottom - r.top;
  switch (align_) {
    case Align::Top:
      // For example, with a 400 x 300 parent area and a 100 x 50 control, Top gives {0, 0, 400,
      // 50}, and Bottom gives {0, 250, 400, 300}.
      r = {0, 0, area.right, h};
      break;
    case Align::Bottom:
      r = {0, area.bottom - h, area.right, area.bottom};
      break;
    case Align::Left:
      r = {0, 0, w, area.bottom};
      break;
    case Align::Right:
      r = {area.right - w, 0, area.right, area.bottom};
      break;
    default:
      r = area;
      break;
  }
  SetWindowPos(window_, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

void GraphicControl::set_visible(bool visible) {
  visible_ = visible;
  // SW_SHOWNA shows the window without activating it.
  ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
}

void GraphicControl::set_color(int32_t color) {
  color_ = color;
  repaint();
}

void GraphicControl::repaint() {
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

bool GraphicControl::handle(HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
  // Returning false lets the form handle its own WM_SIZE after the control has realigned.
  if (message == WM_SIZE) realign();
  return false;  // the form goes on with the message
}

bool GraphicControl::mouse_message(UINT message, LPARAM l) {
  // With no listener, every mouse message goes on to DefWindowProcA.
  if (events_ == nullptr) return false;
  const int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
  const int shift = shift_code();
  switch (message) {
    case WM_MOUSEMOVE:
      events_->on_mouse_move(x, y, shift);
      return true;
    case WM_LBUTTONDBLCLK:
      // A double-click does not set clicked_ or take capture, so the button-up that follows
      // reports no on_click.
      events_->on_double_click();
      events_->on_mouse_down(MouseButton::Left, x, y, shift);
      return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (message == WM_LBUTTONDOWN) {
        clicked_ = true;
        // With capture held, the button-up arrives even when released outside the control, so
        // clicked_ is always cleared.
        SetCapture(window_);
      }
      events_->on_mouse_down(button_of(message), x, y, shift);
      return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (message == WM_LBUTTONUP) {
        if (GetCapture() == window_) ReleaseCapture();
        if (clicked_) {
          clicked_ = false;
          // The release must be inside the client area; for example, at width 105, x = 105 or a
          // negative x (possible under capture) gives no click.
          if (x >= 0 && y >= 0 && x < width() && y < height()) events_->on_click();
        }
      }
      events_->on_mouse_up(button_of(message), x, y, shift);
      return true;
    default:
      return false;
  }
}

void GraphicControl::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window_, &ps);
  RECT r{};
  GetClientRect(window_, &r);
  // A brush is made for each paint and deleted right after the fill.
  HBRUSH background = CreateSolidBrush(color_to_rgb(color_));
  FillRect(dc, &r, background);
  DeleteObject(background);
  if (events_ != nullptr) {
    // The canvas draws on the paint context only between attach and detach.
    canvas_.attach(dc);
    events_->on_paint(canvas_);
    canvas_.detach();
  }
  EndPaint(window_, &ps);
}

LRESULT GraphicControl::window_procedure(UINT message, WPARAM w, LPARAM l) {
  if (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK && mouse_message(message, l))
    return 0;
  switch (message) {
    case WM_ERASEBKGND:
      // Returning 1 reports the background as erased; paint fills it itself.
      return 1;  // painting fills the background
    case WM_PAINT:
      paint();
      return 0;
    case WM_SETCURSOR: {
      HCURSOR cursor = cursor_of(cursor_);
      // Only hits in the client area with a known cursor number are handled here; otherwise the
      // default procedure picks the cursor.
      if (cursor == nullptr || LOWORD(l) != HTCLIENT) break;
      SetCursor(cursor);
      return TRUE;
    }
    default:
      break;
  }
  return DefWindowProcA(window_, message, w, l);
}

}  // namespace tailrun::ui
