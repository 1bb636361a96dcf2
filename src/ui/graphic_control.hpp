// A control that shows a picture or lets the program paint: a child window
// with bounds, alignment in its parent, visibility, enabling, a background
// colour, a mouse cursor, and the mouse, click and paint events reported to
// a listener. Paint boxes and image controls are built on it. Without a
// parent it lives on a hidden window of its own and is not seen.
#pragma once

#include <windows.h>

#include "ui/canvas.hpp"
#include "ui/form.hpp"

namespace tailrun::ui {

class ControlEvents {
 public:
  virtual ~ControlEvents() = default;
  // Paints the control; the canvas draws on the paint message's context.
  virtual void on_paint(Canvas&) {}
  virtual void on_click() {}
  virtual void on_double_click() {}
  virtual void on_mouse_down(MouseButton, int /*x*/, int /*y*/, int /*shift*/) {}
  virtual void on_mouse_up(MouseButton, int /*x*/, int /*y*/, int /*shift*/) {}
  virtual void on_mouse_move(int /*x*/, int /*y*/, int /*shift*/) {}
};

// Alignment in the parent's client area, numbered as programs number it.
enum class Align : uint8_t { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4, Client = 5 };

class GraphicControl final : private MessageHandler {
 public:
  GraphicControl();  // 105 x 105 at (0, 0), no parent
  ~GraphicControl() override;
  GraphicControl(const GraphicControl&) = delete;
  GraphicControl& operator=(const GraphicControl&) = delete;

  HWND handle() const { return window_; }
  Canvas& canvas() { return canvas_; }
  void set_events(ControlEvents* events) { events_ = events; }

  // Places the control on `parent` (null: on no window). A form parent also
  // reports its size changes, so that an aligned control follows them.
  void set_parent(HWND parent, Form* form);
  RECT bounds() const;  // in the parent's client coordinates
  void set_bounds(int left, int top, int width, int height);
  int width() const;
  int height() const;
  Align align() const { return align_; }
  void set_align(int align);
  bool visible() const { return visible_; }
  void set_visible(bool visible);
  bool enabled() const { return IsWindowEnabled(window_) != FALSE; }
  void set_enabled(bool enabled) { EnableWindow(window_, enabled); }
  int32_t color() const { return color_; }
  void set_color(int32_t color);
  int16_t cursor() const { return cursor_; }
  void set_cursor(int16_t cursor) { cursor_ = cursor; }
  void repaint();

  LRESULT window_procedure(UINT message, WPARAM w, LPARAM l);

 private:
  bool handle(HWND window, UINT message, WPARAM w, LPARAM l, LRESULT& result) override;
  bool mouse_message(UINT message, LPARAM l);
  void paint();
  void realign();

  HWND window_ = nullptr;
  Form* form_ = nullptr;  // the parent form that reports its size changes
  Canvas canvas_;
  ControlEvents* events_ = nullptr;
  Align align_ = Align::None;
  bool visible_ = true;
  bool clicked_ = false;
  int32_t color_;
  int16_t cursor_ = 0;
};

// The system cursor of a cursor number as programs give it (0 the default,
// -2 arrow, -3 cross, -4 text beam, ...); null for the default.
HCURSOR cursor_of(int16_t cursor);

}  // namespace tailrun::ui
