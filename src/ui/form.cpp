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

// Every form, in the order made: MDI children look for their MDI form here
// and a new application icon reaches the forms that show it.
std::vector<Form*>& all_forms() {
  static std::vector<Form*> forms;
  return forms;
}

LRESULT CALLBACK form_procedure(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTA*>(l);
    LPARAM form = reinterpret_cast<LPARAM>(create->lpCreateParams);
    // An MDI child's creation data is the MDI client's, which carries ours.
    if (create->dwExStyle & WS_EX_MDICHILD)
      form = reinterpret_cast<MDICREATESTRUCTA*>(form)->lParam;
    SetWindowLongPtrA(window, GWLP_USERDATA, form);
  }
  auto* form = reinterpret_cast<Form*>(GetWindowLongPtrA(window, GWLP_USERDATA));
  if (form == nullptr || form->handle() != window) {
    const bool child = GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_MDICHILD;
    return child ? DefMDIChildProcA(window, message, w, l) : DefWindowProcA(window, message, w, l);
  }
  if (message == WM_NCDESTROY) {
    // Destroyed with its MDI form: the form object outlives its window.
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    form->window_destroyed();
    return form_procedure(window, message, w, l);
  }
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
// 4 tool window, 5 sizeable tool window, with the title bar buttons that the
// style allows of `icons`: dialogs keep the system menu and help, tool
// windows the system menu only; help shows only without minimize and
// maximize.
Styles styles_of(int border_style, uint8_t icons) {
  if (border_style == 0) return {WS_POPUP, 0};
  Styles s{WS_CAPTION, 0};
  if (border_style == 3) {
    s.style |= DS_MODALFRAME;
    s.ex_style |= WS_EX_DLGMODALFRAME;
    icons &= kSystemMenu | kHelp;
  }
  if (border_style == 4 || border_style == 5) {
    s.ex_style |= WS_EX_TOOLWINDOW;
    icons &= kSystemMenu;
  }
  if (border_style == 2 || border_style == 5) s.style |= WS_THICKFRAME;
  if (icons & kSystemMenu) {
    s.style |= WS_SYSMENU;
    if (icons & kMinimize) s.style |= WS_MINIMIZEBOX;
    if (icons & kMaximize) s.style |= WS_MAXIMIZEBOX;
    if ((icons & kHelp) && !(icons & (kMinimize | kMaximize))) s.ex_style |= WS_EX_CONTEXTHELP;
  }
  return s;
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
  window_ = create_window(nullptr);
  // Without a window (no display to show it on) every member would act on
  // nothing: the form refuses to exist instead.
  if (window_ == nullptr) {
    const DWORD error = GetLastError();
    DeleteObject(background_);
    raise("Error creating window handle (system error " + std::to_string(error) + ")");
  }
  canvas_.set_window(window_);
  all_forms().push_back(this);
}

Form::~Form() {
  std::erase(all_forms(), this);
  // The children go with the MDI form's window; they hear nothing of it.
  if (mdi_client_ != nullptr)
    for (Form* form : all_forms())
      if (form->window_ != nullptr && GetParent(form->window_) == mdi_client_) {
        SetWindowLongPtrA(form->window_, GWLP_USERDATA, 0);
        form->window_ = nullptr;
      }
  if (window_ != nullptr) {
    SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
    destroy_window(window_);
  }
  DeleteObject(background_);
}

// An MDI child leaves through its MDI client, which keeps the list of its
// children and activates the next.
void Form::destroy_window(HWND window) {
  HWND parent = GetParent(window);
  if (GetWindowLongPtrA(window, GWL_EXSTYLE) & WS_EX_MDICHILD)
    SendMessageA(parent, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
  else
    DestroyWindow(window);
}

// A top-level window, or an MDI child inside `mdi_client`, with the form's
// border style, icons and stay-on-top setting; hidden.
HWND Form::create_window(HWND mdi_client) {
  const Styles s = styles_of(border_style_, border_icons_);
  const DWORD style = s.style | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (mdi_client != nullptr)
    return CreateMDIWindowA(kClassName, "", style, CW_USEDEFAULT, CW_USEDEFAULT, 320, 240,
                            mdi_client, GetModuleHandleA(nullptr), reinterpret_cast<LPARAM>(this));
  const DWORD ex_style = s.ex_style | (form_style_ == FormStyle::StayOnTop ? WS_EX_TOPMOST : 0);
  return CreateWindowExA(ex_style, kClassName, "", style, CW_USEDEFAULT, CW_USEDEFAULT, 320, 240,
                         nullptr, nullptr, GetModuleHandleA(nullptr), this);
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
  // An MDI child's position is in its MDI form's client area.
  if (HWND parent = GetParent(window_);
      parent != nullptr && (GetWindowLongPtrA(window_, GWL_STYLE) & WS_CHILD))
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&r), 2);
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
  apply_form_style();
}

void Form::set_border_icons(uint8_t icons) {
  border_icons_ = icons & (kSystemMenu | kMinimize | kMaximize | kHelp);
  apply_form_style();
}

// The window styles of the border style, the title bar buttons and the form
// style, keeping the window's state bits.
void Form::apply_form_style() {
  const Styles s = styles_of(border_style_, border_icons_);
  const LONG_PTR current = GetWindowLongPtrA(window_, GWL_STYLE);
  const LONG_PTR kept = current & (WS_VISIBLE | WS_DISABLED | WS_MINIMIZE | WS_MAXIMIZE | WS_CHILD);
  LONG_PTR style = static_cast<LONG_PTR>(s.style | WS_CLIPCHILDREN | WS_CLIPSIBLINGS) | kept;
  if (kept & WS_CHILD) style &= ~static_cast<LONG_PTR>(WS_POPUP);
  LONG_PTR ex_style = s.ex_style | (GetWindowLongPtrA(window_, GWL_EXSTYLE) & WS_EX_MDICHILD);
  if (form_style_ == FormStyle::StayOnTop) ex_style |= WS_EX_TOPMOST;
  SetWindowLongPtrA(window_, GWL_STYLE, style);
  SetWindowLongPtrA(window_, GWL_EXSTYLE, ex_style);
  HWND order = form_style_ == FormStyle::StayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST;
  const UINT keep_order = form_style_ == FormStyle::MdiChild ? SWP_NOZORDER : 0;
  SetWindowPos(window_, order, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_FRAMECHANGED | keep_order);
}

void Form::icon_changed() {
  HICON shown = !icon_.empty() ? icon_.handle() : Application::icon().handle();
  if (shown == nullptr) shown = reinterpret_cast<HICON>(GetClassLongPtrA(window_, GCLP_HICON));
  SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(shown));
  SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(shown));
}

void Form::application_icon_changed() {
  for (Form* form : all_forms())
    if (form->icon_.empty() && form->window_ != nullptr) form->icon_changed();
}

void Form::set_owner(const Form* owner) {
  // An MDI child belongs to its MDI form; its owner cannot change.
  if (form_style_ == FormStyle::MdiChild) return;
  HWND window = owner != nullptr ? owner->window_ : nullptr;
  // A ring of owners would send the system round it for ever.
  for (HWND w = window; w != nullptr; w = GetWindow(w, GW_OWNER))
    if (w == window_) raise("A form cannot be owned by itself or by a form it owns");
  SetWindowLongPtrA(window_, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(window));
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

void Form::set_form_style(FormStyle style) {
  if (style == form_style_) return;
  if (form_style_ == FormStyle::MdiForm && mdi_child_count() > 0)
    raise("Cannot change the style of an MDI form that has MDI children");
  HWND client = nullptr;
  if (style == FormStyle::MdiChild) {
    for (Form* form : all_forms())
      if (form != this && form->mdi_client_ != nullptr && client == nullptr)
        client = form->mdi_client_;
    if (client == nullptr) raise("Cannot create form. No MDI forms are currently active");
  }
  const FormStyle old = form_style_;
  form_style_ = style;
  if (old == FormStyle::MdiForm) {
    DestroyWindow(mdi_client_);
    mdi_client_ = nullptr;
  }
  if (style == FormStyle::MdiChild || old == FormStyle::MdiChild) {
    recreate(client);
  } else {
    apply_form_style();
  }
  if (style == FormStyle::MdiForm) {
    CLIENTCREATESTRUCT c{nullptr, 0xFF00};
    mdi_client_ = CreateWindowExA(WS_EX_CLIENTEDGE, "MDICLIENT", nullptr,
                                  WS_CHILD | WS_CLIPCHILDREN | WS_VSCROLL | WS_HSCROLL | WS_VISIBLE,
                                  0, 0, client_width(), client_height(), window_, nullptr,
                                  GetModuleHandleA(nullptr), &c);
    if (mdi_client_ == nullptr) {
      form_style_ = FormStyle::Normal;
      raise("Error creating the MDI client window (system error " + std::to_string(GetLastError()) +
            ")");
    }
  }
}

// A new window for the form, inside `mdi_client` or top-level, with the
// caption, bounds, visibility, enabling and icon of the old one. The form
// keeps its message handlers; the window handle changes.
void Form::recreate(HWND mdi_client) {
  const std::string text = caption();
  const RECT b = bounds();
  const bool was_visible = visible(), was_enabled = enabled();
  HWND old = window_;
  window_ = nullptr;
  HWND made = create_window(mdi_client);
  if (made == nullptr) {
    window_ = old;
    form_style_ = FormStyle::Normal;
    raise("Error creating window handle (system error " + std::to_string(GetLastError()) + ")");
  }
  SetWindowLongPtrA(old, GWLP_USERDATA, 0);
  destroy_window(old);
  window_ = made;
  canvas_.set_window(window_);
  set_caption(text);
  set_bounds(b.left, b.top, b.right - b.left, b.bottom - b.top);
  EnableWindow(window_, was_enabled);
  icon_changed();
  if (events_ != nullptr) events_->on_window_recreated();
  if (was_visible) show();
}

int Form::mdi_child_count() const {
  if (mdi_client_ == nullptr) return 0;
  int count = 0;
  for (const Form* form : all_forms())
    if (form->window_ != nullptr && GetParent(form->window_) == mdi_client_) ++count;
  return count;
}

void Form::arrange_icons() {
  if (mdi_client_ != nullptr) SendMessageA(mdi_client_, WM_MDIICONARRANGE, 0, 0);
}

void Form::cascade() {
  if (mdi_client_ != nullptr) SendMessageA(mdi_client_, WM_MDICASCADE, 0, 0);
}

void Form::next_child(bool previous) {
  if (mdi_client_ != nullptr) SendMessageA(mdi_client_, WM_MDINEXT, 0, previous ? 1 : 0);
}

void Form::tile(TileMode mode) {
  const WPARAM how = mode == TileMode::Vertical ? MDITILE_VERTICAL : MDITILE_HORIZONTAL;
  if (mdi_client_ != nullptr) SendMessageA(mdi_client_, WM_MDITILE, how, 0);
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
  if (form_style_ == FormStyle::MdiChild) {
    SendMessageA(GetParent(window_), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(window_), 0);
  } else {
    SetForegroundWindow(window_);
    BringWindowToTop(window_);
  }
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

// MDI forms and MDI children leave what they do not handle to the system's
// MDI procedures, which keep the client window and the children arranged.
LRESULT Form::default_procedure(UINT message, WPARAM w, LPARAM l) {
  if (mdi_client_ != nullptr) return DefFrameProcA(window_, mdi_client_, message, w, l);
  if (form_style_ == FormStyle::MdiChild) return DefMDIChildProcA(window_, message, w, l);
  return DefWindowProcA(window_, message, w, l);
}

// The application's hint follows the mouse: the form's hint while the mouse
// is over it, nothing once it has left (unless it went to another form).
void Form::track_hint(UINT message) {
  static Form* hinting = nullptr;
  if (message == WM_MOUSEMOVE) {
    if (!tracking_mouse_) {
      TRACKMOUSEEVENT t{sizeof t, TME_LEAVE, window_, 0};
      tracking_mouse_ = TrackMouseEvent(&t) != FALSE;
    }
    hinting = this;
    Application::set_hint(hint_);
  } else if (message == WM_MOUSELEAVE) {
    tracking_mouse_ = false;
    if (hinting != this) return;
    hinting = nullptr;
    Application::set_hint("");
  }
}

LRESULT Form::window_procedure(UINT message, WPARAM w, LPARAM l) {
  for (MessageHandler* handler : handlers_) {
    LRESULT result = 0;
    if (handler->handle(window_, message, w, l, result)) return result;
  }
  if (message == WM_MOUSEMOVE || message == WM_MOUSELEAVE) track_hint(message);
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
      return default_procedure(message, w, l);
    case WM_CLOSE:
      close();
      return 0;
    case WM_SETCURSOR:
      // The application-wide cursor, while one is set, over the client area.
      if (LOWORD(l) == HTCLIENT && Screen::show_cursor_over_client()) return TRUE;
      return DefWindowProcA(window_, message, w, l);
    default:
      return default_procedure(message, w, l);
  }
}

}  // namespace tailrun::ui
