// The container control's window: bounds, alignment in its parent, looks,
// painting of the embedded object and the input events.
#include "ui/ole_site.hpp"

#include <windowsx.h>

#include "ui/canvas.hpp"
#include "ui/guard.hpp"
#include "ui/ole_client_site.hpp"

namespace tailrun::ui {

namespace {

// Registered once by register_class; create_window makes its windows of this class.
constexpr char kClassName[] = "TailrunOleContainer";
// The initial colour; it goes through color_to_rgb like any colour passed to set_color.
constexpr int32_t kWindowColor = static_cast<int32_t>(0x80000005);

LRESULT CALLBACK site_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(l);
    // lpCreateParams is the OleSite that create_window passes. It is stored before the other
    // creation messages, so they can find the site.
    SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* site = reinterpret_cast<OleSite*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  // While CreateWindowExA runs, window_ is not yet set. After destroy_window, it is cleared before
  // DestroyWindow. In both cases the messages go to the default procedure.
  if (site == nullptr || site->handle() != window) return DefWindowProcA(window, message, w, l);
  // No C++ exception may unwind through the system's frames.
  try {
    EntryScope entry;
    return site->window_procedure(message, w, l);
  } catch (...) {
    // A failed handler reports 0 to the system.
    return 0;
  }
}

void register_class() {
  // The class is registered once; later calls return at once.
  static bool registered = false;
  if (registered) return;
  WNDCLASSEXA c{};
  c.cbSize = sizeof c;
  // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive; input_message turns it into the primary
  // verb.
  c.style = CS_DBLCLKS;
  c.lpfnWndProc = site_procedure;
  c.hInstance = GetModuleHandleA(nullptr);
  c.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  c.lpszClassName = kClassName;
  RegisterClassExA(&c);
  registered = true;
}

MouseButton button_of(UINT message) {
  switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
      return MouseButton::Right;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
      return MouseButton::Middle;
    default:
      // The left-button messages, and any other message, report Left.
      return MouseButton::Left;
  }
}

}  // namespace

// Realigns the control when its parent form changes size.
class ParentSizing final : public MessageHandler {
 public:
  explicit ParentSizing(OleSite& site) : site_(site) {}
  bool handle(HWND, UINT message, WPARAM, LPARAM, LRESULT&) override {
    if (message == WM_SIZE) site_.realign();
    // The form's WM_SIZE only triggers realign; the message is not reported as handled.
    return false;
  }

 private:
  OleSite& site_;
};

// The client site starts with one reference, which the destructor gives up.
OleSite::OleSite() : color_(kWindowColor), site_(new ClientSite(this)) {
  background_ = CreateSolidBrush(color_to_rgb(color_));
}

OleSite::~OleSite() {
  // The object is released while the window still exists. set_parent(nullptr, nullptr) then
  // removes the form handler and destroys the window. detach() comes before Release, so any
  // reference the object still holds finds no control.
  release_object();
  set_parent(nullptr, nullptr);
  site_->detach();
  site_->Release();
  DeleteObject(background_);
}

DWORD OleSite::style() const {
  // The window style follows the fields, so a window created later matches what the setters
  // stored.
  DWORD s = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_TABSTOP;
  if (visible_) s |= WS_VISIBLE;
  if (!enabled_) s |= WS_DISABLED;
  if (border_style_ == 1) s |= WS_BORDER;
  return s;
}

void OleSite::create_window() {
  register_class();
  window_ = CreateWindowExA(0, kClassName, "", style(), bounds_.left, bounds_.top,
                            bounds_.right - bounds_.left, bounds_.bottom - bounds_.top, parent_,
                            nullptr, GetModuleHandleA(nullptr), this);
}

void OleSite::destroy_window() {
  if (window_ == nullptr) return;
  // An object active in place lives in this window: it leaves first.
  if (in_place_ != nullptr) in_place_->InPlaceDeactivate();
  HWND w = window_;
  // window_ is cleared first, so messages sent during DestroyWindow no longer reach
  // window_procedure.
  window_ = nullptr;
  DestroyWindow(w);
}

void OleSite::set_parent(HWND parent, Form* form) {
  // The handler leaves the old form before it is deleted, so the form never holds a pointer to a
  // deleted handler.
  if (form_ != nullptr && parent_sizing_ != nullptr) form_->remove_message_handler(parent_sizing_);
  delete parent_sizing_;
  parent_sizing_ = nullptr;
  form_ = form;
  parent_ = parent;
  if (parent == nullptr) {
    destroy_window();
    return;
  }
  if (window_ == nullptr) {
    create_window();
  } else {
    // An existing window is moved to the new parent rather than created again.
    SetParent(window_, parent);
  }
  if (form_ != nullptr) {
    parent_sizing_ = new ParentSizing(*this);
    form_->add_message_handler(parent_sizing_);
  }
  realign();
}

void OleSite::set_bounds(int left, int top, int width, int height) {
  // The bounds are kept even without a window; create_window uses them later.
  bounds_ = RECT{left, top, left + width, top + height};
  if (window_ != nullptr) MoveWindow(window_, left, top, width, height, TRUE);
  // Alignment then overrides the given bounds and keeps only the size it preserves.
  if (align_ != 0) realign();
}

// Top, bottom, left and right alignment keep the control's other size;
// client alignment fills the parent.
void OleSite::realign() {
  // Align 0, or any value above 5, leaves the bounds as they were set.
  if (align_ < 1 || align_ > 5 || parent_ == nullptr) return;
  RECT area{};
  GetClientRect(parent_, &area);
  RECT b = bounds_;
  const int w = b.right - b.left, h = b.bottom - b.top;
  switch (align_) {
    case 1:
      b = RECT{0, 0, area.right, h};
      break;
    case 2:
      // For example, a parent client area of 400 x 300 and a control 50 high give {0, 250, 400,
      // 300}.
      b = RECT{0, area.bottom - h, area.right, area.bottom};
      break;
    case 3:
      b = RECT{0, 0, w, area.bottom};
      break;
    case 4:
      // With a parent 400 wide and a control 100 wide this gives {300, 0, 400, 300}.
      b = RECT{area.right - w, 0, area.right, area.bottom};
      break;
    default:
      // Values 5 fill the whole client area.
      b = area;
      break;
  }
  // Unchanged bounds skip MoveWindow and the WM_SIZE it would cause.
  if (EqualRect(&b, &bounds_)) return;
  bounds_ = b;
  if (window_ != nullptr)
    MoveWindow(window_, b.left, b.top, b.right - b.left, b.bottom - b.top, TRUE);
}

void OleSite::set_align(int align) {
  align_ = align;
  realign();
}

void OleSite::set_visible(bool visible) {
  visible_ = visible;
  // SW_SHOWNA shows the window without activating it.
  if (window_ != nullptr) ShowWindow(window_, visible ? SW_SHOWNA : SW_HIDE);
}

void OleSite::set_enabled(bool enabled) {
  enabled_ = enabled;
  if (window_ != nullptr) EnableWindow(window_, enabled);
}

void OleSite::set_color(int32_t color) {
  color_ = color;
  // The old brush is deleted before the new one replaces it; the repaint then fills with the new
  // colour.
  DeleteObject(background_);
  background_ = CreateSolidBrush(color_to_rgb(color));
  if (window_ != nullptr) InvalidateRect(window_, nullptr, TRUE);
}

void OleSite::set_border_style(int style) {
  // Values other than 0 and 1 are ignored.
  if (style < 0 || style > 1) return;
  border_style_ = style;
  if (window_ == nullptr) return;
  LONG_PTR s = GetWindowLongPtrA(window_, GWL_STYLE) & ~static_cast<LONG_PTR>(WS_BORDER);
  if (style == 1) s |= WS_BORDER;
  SetWindowLongPtrA(window_, GWL_STYLE, s);
  // SWP_FRAMECHANGED makes the system recompute the non-client area, so the border appears or goes
  // at once.
  SetWindowPos(window_, nullptr, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

void OleSite::paint() {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window_, &ps);
  RECT client{};
  GetClientRect(window_, &client);
  FillRect(dc, &client, background_);
  // An object active in place draws itself in its own window, so the site draws it only when it is
  // not active in place.
  if (object_ != nullptr && !in_place_active_) {
    RECT r = object_rect();
    OleDraw(object_, DVASPECT_CONTENT, dc, &r);
    // An object open in its server's window is shown hatched here.
    if (open_) {
      HBRUSH hatch = CreateHatchBrush(HS_DIAGCROSS, RGB(0, 0, 0));
      const int mode = SetBkMode(dc, TRANSPARENT);
      HGDIOBJ old = SelectObject(dc, hatch);
      PatBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, 0x00A000C9);  // PDna
      // The old brush and background mode go back before the hatch brush is deleted.
      SelectObject(dc, old);
      SetBkMode(dc, mode);
      DeleteObject(hatch);
    }
  }
  EndPaint(window_, &ps);
}

bool OleSite::input_message(UINT message, WPARAM w, LPARAM l) {
  // The coordinates are read for every message but are used only for mouse messages.
  const int x = GET_X_LPARAM(l), y = GET_Y_LPARAM(l);
  switch (message) {
    case WM_MOUSEMOVE:
      if (events_ != nullptr) events_->on_mouse_move(x, y, shift_code());
      return true;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      // Any button press takes the focus so that keys reach the control. Only the left button
      // captures the mouse, so its release arrives even outside the window.
      SetFocus(window_);
      if (message == WM_LBUTTONDOWN) SetCapture(window_);
      if (events_ != nullptr) events_->on_mouse_down(button_of(message), x, y, shift_code());
      return true;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
      if (message == WM_LBUTTONUP && GetCapture() == window_) ReleaseCapture();
      if (events_ != nullptr) events_->on_mouse_up(button_of(message), x, y, shift_code());
      return true;
    case WM_LBUTTONDBLCLK:
      // A double click opens the object with its primary verb, as users expect.
      if (object_ != nullptr) do_verb(OLEIVERB_PRIMARY);
      return true;
    case WM_KEYDOWN:
      // The low word of wParam carries the virtual-key code.
      if (events_ != nullptr) events_->on_key_down(static_cast<int>(w & 0xFFFF), shift_code());
      return true;
    case WM_CHAR:
      // Only the low byte of wParam is passed as the character.
      if (events_ != nullptr) events_->on_key_press(static_cast<int>(w & 0xFF));
      return true;
    case WM_KEYUP:
      if (events_ != nullptr) events_->on_key_up(static_cast<int>(w & 0xFFFF), shift_code());
      return true;
    default:
      return false;
  }
}

LRESULT OleSite::window_procedure(UINT message, WPARAM w, LPARAM l) {
  // Input messages end here with 0 and never reach the default procedure.
  if (input_message(message, w, l)) return 0;
  switch (message) {
    case WM_ERASEBKGND:
      // Returning 1 reports the background as erased; paint fills the client area itself, which
      // avoids a flash.
      return 1;
    case WM_PAINT:
      paint();
      return 0;
    case WM_SIZE:
      // An object active in place is resized with the control before the resize event runs.
      place_in_place_object();
      if (events_ != nullptr) events_->on_resize();
      return 0;
    case WM_GETDLGCODE:
      // Asks the dialog manager to pass arrow keys and characters to the control instead of using
      // them for navigation.
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    default:
      return DefWindowProcA(window_, message, w, l);
  }
}

}  // namespace tailrun::ui
