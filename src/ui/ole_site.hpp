// An OLE container control: a child window that embeds one document object
// of another application (a server), draws it, shows it through its verbs,
// in place inside the control or open in the server's own window, and gives
// its automation interface to whoever drives it. The control keeps its
// bounds, alignment and looks while it has no parent window; the window
// exists only while it has one.
#pragma once

#include <ole2.h>
#include <windows.h>

#include <cstdint>

#include "ui/form.hpp"

namespace tailrun::ui {

// The embedded object's state, numbered as programs see it.
enum class OleState : uint8_t {
  Empty = 0,
  Loaded = 1,
  Running = 2,
  Open = 3,           // shown in the server's own window
  InPlaceActive = 4,  // shown inside the control
  UIActive = 5,       // inside the control, with the server's user interface
};

// How the object's picture fills the control.
enum class SizeMode : uint8_t { Clip = 0, Center = 1, Scale = 2, Stretch = 3, AutoSize = 4 };

// What the control reports; coordinates are those of the control's client area.
class OleSiteEvents {
 public:
  virtual ~OleSiteEvents() = default;
  virtual void on_mouse_down(MouseButton, int /*x*/, int /*y*/, int /*shift*/) {}
  virtual void on_mouse_up(MouseButton, int /*x*/, int /*y*/, int /*shift*/) {}
  virtual void on_mouse_move(int /*x*/, int /*y*/, int /*shift*/) {}
  virtual void on_key_down(int /*key*/, int /*shift*/) {}
  virtual void on_key_press(int /*character*/) {}
  virtual void on_key_up(int /*key*/, int /*shift*/) {}
  virtual void on_resize() {}
  // The object in place asks for new bounds (in the parent's client
  // coordinates); the control itself keeps its own.
  virtual void on_object_move(const RECT& /*bounds*/) {}
};

class ClientSite;

class OleSite {
 public:
  OleSite();
  ~OleSite();
  OleSite(const OleSite&) = delete;
  OleSite& operator=(const OleSite&) = delete;

  void set_events(OleSiteEvents* events) { events_ = events; }

  // ---- the control
  HWND handle() const { return window_; }  // null without a parent
  HWND parent() const { return parent_; }
  // Places the control on `parent` (a form's window), or takes it off with
  // null; `form` sees the parent's resizing for the alignment.
  void set_parent(HWND parent, Form* form);
  RECT bounds() const { return bounds_; }  // left, top, right, bottom in the parent
  void set_bounds(int left, int top, int width, int height);
  int align() const { return align_; }
  void set_align(int align);
  bool visible() const { return visible_; }
  void set_visible(bool visible);
  bool enabled() const { return enabled_; }
  void set_enabled(bool enabled);
  int32_t color() const { return color_; }
  void set_color(int32_t color);
  int border_style() const { return border_style_; }
  void set_border_style(int style);
  SizeMode size_mode() const { return size_mode_; }
  void set_size_mode(SizeMode mode);
  bool allow_in_place = true;

  // ---- the embedded object; failures return the system's result
  bool has_object() const { return object_ != nullptr; }
  // A new object of class `clsid`, replacing the one held.
  HRESULT create(const CLSID& clsid);
  // A new object from what the clipboard holds.
  HRESULT paste();
  // Puts a copy of the object on the clipboard.
  HRESULT copy();
  HRESULT do_verb(LONG verb);
  // The server closes the object, saving it when changed.
  HRESULT close();
  HRESULT update();
  OleState state() const;
  // The object's automation interface with a reference for the caller;
  // null when it has none.
  IDispatch* dispatch() const;
  // Closes and lets go of the object (at shutdown, before COM ends).
  void release_object();
  bool modified = false;

  // ---- for the client site
  void object_shown(bool open);
  void in_place_active(bool active);
  void ui_active(bool active);
  void object_changed() { modified = true; }
  void view_changed();
  void object_moved(const RECT& position);  // in client coordinates
  HRESULT save_object();
  RECT object_rect() const;  // where the object is drawn, in client coordinates
  IOleObject* object() const { return object_; }
  IOleInPlaceObject* in_place_object() const { return in_place_; }

  LRESULT window_procedure(UINT message, WPARAM w, LPARAM l);

 private:
  friend class ParentSizing;
  HRESULT embed(IOleObject* object, IStorage* storage);
  void fit_to_object();
  void create_window();
  void destroy_window();
  void realign();
  void paint();
  bool input_message(UINT message, WPARAM w, LPARAM l);
  void place_in_place_object();
  DWORD style() const;

  HWND window_ = nullptr;
  HWND parent_ = nullptr;
  Form* form_ = nullptr;
  MessageHandler* parent_sizing_ = nullptr;
  OleSiteEvents* events_ = nullptr;
  RECT bounds_{0, 0, 121, 121};
  int align_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  int32_t color_;
  HBRUSH background_ = nullptr;
  int border_style_ = 1;
  SizeMode size_mode_ = SizeMode::Clip;

  ClientSite* site_ = nullptr;  // our COM side, one reference
  IOleObject* object_ = nullptr;
  IStorage* storage_ = nullptr;
  IOleInPlaceObject* in_place_ = nullptr;
  DWORD advise_connection_ = 0;
  bool open_ = false;
  bool in_place_active_ = false;
  bool ui_active_ = false;
  bool clicked_ = false;
};

}  // namespace tailrun::ui
