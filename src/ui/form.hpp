// A top-level window: caption, bounds, colour, border style, window state,
// icon, hint, owner, form style (normal, MDI child, MDI form, stay on top),
// showing (modeless and modal) and closing with a close action, a canvas,
// and the mouse, key, paint, show and resize events reported to a listener.
// Other parts may register message handlers that see every message of the
// window first (socket notifications and the like).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ui/canvas.hpp"
#include "ui/icon.hpp"

namespace tailrun::ui {

enum class CloseAction : uint8_t { None = 0, Hide = 1, Free = 2, Minimize = 3 };
enum class MouseButton : uint8_t { Left = 0, Right = 1, Middle = 2 };
enum class FormStyle : uint8_t { Normal = 0, MdiChild = 1, MdiForm = 2, StayOnTop = 3 };
// The buttons of the title bar, as bits: 1 system menu, 2 minimize,
// 4 maximize, 8 help.
enum BorderIcon : uint8_t { kSystemMenu = 1, kMinimize = 2, kMaximize = 4, kHelp = 8 };
// How an MDI form tiles its children.
enum class TileMode : uint8_t { Horizontal = 0, Vertical = 1 };

// Shift state: 256 Shift, 16 Alt, 1 Ctrl.
int shift_code();

class FormEvents {
 public:
  virtual ~FormEvents() = default;
  virtual void on_click() {}
  virtual void on_mouse_down(MouseButton, int /*x*/, int /*y*/, int /*shift*/) {}
  virtual void on_mouse_up(MouseButton, int /*x*/, int /*y*/, int /*shift*/) {}
  virtual void on_mouse_move(int /*x*/, int /*y*/, int /*shift*/) {}
  virtual void on_key_down(int /*key*/, int /*shift*/) {}
  virtual void on_key_press(int /*character*/) {}
  virtual void on_key_up(int /*key*/, int /*shift*/) {}
  virtual void on_show() {}
  virtual void on_paint() {}
  virtual void on_resize() {}
  virtual void on_close(CloseAction& /*action*/) {}
  // The form has a new window (it became or stopped being an MDI child):
  // whatever was attached to the old handle must be attached again.
  virtual void on_window_recreated() {}
};

// Sees a message before the window does; true when it handled it.
class MessageHandler {
 public:
  virtual ~MessageHandler() = default;
  virtual bool handle(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT& result) = 0;
};

class Form {
 public:
  Form();  // hidden, 320 x 240, with the system's default position
  ~Form();
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  HWND handle() const { return window_; }
  Canvas& canvas() { return canvas_; }
  void set_events(FormEvents* events) { events_ = events; }
  void add_message_handler(MessageHandler* handler) { handlers_.push_back(handler); }
  void remove_message_handler(MessageHandler* handler);

  std::string caption() const;
  void set_caption(const std::string& text);
  RECT bounds() const;  // left, top, right, bottom on the screen
  void set_bounds(int left, int top, int width, int height);
  int client_width() const;
  int client_height() const;
  void set_client_size(int width, int height);
  COLORREF color() const { return color_; }
  void set_color(COLORREF color);
  int border_style() const { return border_style_; }
  void set_border_style(int style);
  int window_state() const;
  void set_window_state(int state);
  bool visible() const { return IsWindowVisible(window_) != FALSE; }
  void set_visible(bool visible);
  bool enabled() const { return IsWindowEnabled(window_) != FALSE; }
  void set_enabled(bool enabled) { EnableWindow(window_, enabled); }
  void center_on_screen();
  void repaint();

  // The form's own icon; an empty one shows the application's. Call
  // icon_changed() after changing it.
  Icon& icon() { return icon_; }
  void icon_changed();
  // The forms without an icon of their own show the application's new one.
  static void application_icon_changed();
  // The text the application's hint becomes while the mouse is over the form.
  const std::string& hint() const { return hint_; }
  void set_hint(std::string hint) { hint_ = std::move(hint); }
  uint8_t border_icons() const { return border_icons_; }
  void set_border_icons(uint8_t icons);
  // Makes `owner`'s window the owner of this one (null: no owner).
  void set_owner(const Form* owner);

  FormStyle form_style() const { return form_style_; }
  // Raises when the style cannot be taken: an MDI child without an MDI form,
  // an MDI form that still holds children. An MDI child's window is made
  // again inside the MDI form (a new handle), as is a window that leaves one.
  void set_form_style(FormStyle style);
  // MDI forms: the children and their arrangement; nothing on other forms.
  int mdi_child_count() const;
  void arrange_icons();
  void cascade();
  void next_child(bool previous);
  void tile(TileMode mode);

  void show();
  void hide() { set_visible(false); }
  // Closes as the user does: asks the listener for the close action, then
  // hides, minimizes or does nothing. A modal form ends its modal loop.
  void close();
  // Shows the form and runs the message loop until its modal result is set
  // (or it is closed or hidden); returns the modal result.
  int show_modal();
  int modal_result() const { return modal_result_; }
  void set_modal_result(int result) { modal_result_ = result; }

  LRESULT window_procedure(UINT message, WPARAM w, LPARAM l);
  // The window has gone (its MDI form was destroyed before it).
  void window_destroyed() { window_ = nullptr; }

 private:
  HWND create_window(HWND mdi_client);
  void recreate(HWND mdi_client);
  static void destroy_window(HWND window);
  void apply_form_style();
  void track_hint(UINT message);
  LRESULT default_procedure(UINT message, WPARAM w, LPARAM l);
  bool mouse_message(UINT message, WPARAM w, LPARAM l);
  bool key_message(UINT message, WPARAM w);
  void paint();
  CloseAction ask_close_action();

  HWND window_ = nullptr;
  HWND mdi_client_ = nullptr;  // the client window of an MDI form
  Canvas canvas_;
  Icon icon_;
  std::string hint_;
  FormStyle form_style_ = FormStyle::Normal;
  uint8_t border_icons_ = kSystemMenu | kMinimize | kMaximize;
  bool tracking_mouse_ = false;
  FormEvents* events_ = nullptr;
  std::vector<MessageHandler*> handlers_;
  COLORREF color_;
  HBRUSH background_ = nullptr;
  int border_style_ = 2;
  int modal_result_ = 0;
  bool modal_ = false;
  bool clicked_ = false;
};

}  // namespace tailrun::ui
