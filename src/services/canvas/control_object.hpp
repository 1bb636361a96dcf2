// The drawing kinds that are controls on a form (Canvas, kind 50, and Image,
// kind 43): a graphic control, the font of its canvas, the handler positions
// of its events, its UserValue, and the properties the control itself does
// not keep. Windows only.
#pragma once

#include <array>
#include <string>

#include "objects/font.hpp"
#include "objects/member_operands.hpp"
#include "runtime/runtime.hpp"
#include "services/canvas/graphics.hpp"
#include "ui/graphic_control.hpp"

namespace tailrun {

enum class ControlEvent : uint8_t { Paint, Click, DoubleClick, MouseDown, MouseMove, MouseUp };

class ControlObject : public SurfaceObject, protected ui::ControlEvents {
 public:
  ControlObject(Runtime& rt, uint8_t kind);

  ui::GraphicControl control;
  Font font;
  std::array<int32_t, 6> handlers{};
  int32_t user_value = 0;
  std::string hint;
  bool show_hint = false;
  Object* popup_menu = nullptr;  // kept for the pop-up menu kind

  int32_t& handler(ControlEvent e) { return handlers[static_cast<size_t>(e)]; }
  SIZE extent() override { return SIZE{control.width(), control.height()}; }

 protected:
  void on_click() override;
  void on_double_click() override;
  void on_mouse_down(ui::MouseButton button, int x, int y, int shift) override;
  void on_mouse_up(ui::MouseButton button, int x, int y, int shift) override;
  void on_mouse_move(int x, int y, int shift) override;
  void notify(ControlEvent e);

  Runtime& rt_;

 private:
};

// Reads an object reference and places the control on that object: a form,
// a paint box or an image; a reference to no object takes it off its parent.
void read_parent_reference(Runtime& rt, ui::GraphicControl& control);
// Reads an object reference to a pop-up menu and keeps it.
void read_popup_reference(Runtime& rt, Object*& popup);

class PaintBoxObject final : public ControlObject {
 public:
  explicit PaintBoxObject(Runtime& rt) : ControlObject(rt, kCanvasKind) {}
  ui::Canvas& canvas() override;

 private:
  void on_paint(ui::Canvas& canvas) override;
};

}  // namespace tailrun
