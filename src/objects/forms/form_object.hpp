// The Form kind's objects (Windows): a ui::Form, its font, the
// FormEventRecord of handler positions and its own closing flag; the form's
// events become handler calls.
#pragma once

#include <array>
#include <cstdint>

#include "objects/font.hpp"
#include "objects/object_model.hpp"
#include "runtime/runtime.hpp"
#include "ui/form.hpp"

namespace tailrun {

// The slots of the FormEventRecord.
enum FormSlot : uint8_t {
  kOnClick = 0,
  kOnResize = 2,
  kOnClose = 3,
  kOnMouseDown = 6,
  kWindowProc = 7,
  kOnKeyPress = 8,
  kOnShow = 9,
  kOnKeyDown = 10,
  kOnKeyUp = 11,
  kOnPaint = 12,
  kOnMouseUp = 13,
  kOnMouseMove = 14,
};
inline constexpr int kFormSlots = 18;

class FormObject final : public Object, private ui::FormEvents {
 public:
  explicit FormObject(Runtime& rt);

  ui::Form form;
  Font font;
  std::array<int32_t, kFormSlots> handlers{};
  // Set when this form is closed, cleared when it is shown, repainted or
  // resized; it silences one resize event after a close.
  bool closing = false;
  // Properties kept for the program that the window itself does not hold.
  int32_t tile_mode = 0;
  int32_t cursor = 0;
  bool show_hint = false;
  bool key_preview = false;
  bool auto_scroll = false;

  // The canvas with this form's font, ready to draw.
  ui::Canvas& canvas();

 private:
  void on_click() override;
  void on_mouse_down(ui::MouseButton button, int x, int y, int shift) override;
  void on_mouse_up(ui::MouseButton button, int x, int y, int shift) override;
  void on_mouse_move(int x, int y, int shift) override;
  void on_key_down(int key, int shift) override;
  void on_key_press(int character) override;
  void on_key_up(int key, int shift) override;
  void on_show() override;
  void on_paint() override;
  void on_resize() override;
  void on_close(ui::CloseAction& action) override;
  void on_window_recreated() override;

  void notify(int slot);  // handlers that receive only the sender
  void key(int slot, int key, int shift);

  Runtime& rt_;
};

}  // namespace tailrun
