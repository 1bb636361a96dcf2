// The OleContainer kind's objects (Windows): the container control of the
// component layer, the automation object of what it embeds, the properties
// the control keeps for the program, and its events as handler calls.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "ole/ole_objects.hpp"
#include "runtime/runtime.hpp"
#include "ui/ole_site.hpp"

namespace tailrun {

// The events a container binds, in the order of its binding members 27 to 34.
enum ContainerEvent : uint8_t {
  kObjectMoveEvent,
  kResizeEvent,
  kKeyDownEvent,
  kKeyPressEvent,
  kKeyUpEvent,
  kMouseDownEvent,
  kMouseMoveEvent,
  kMouseUpEvent,
  kContainerEvents
};

class OleContainerObject final : public AutomationHolder, private ui::OleSiteEvents {
 public:
  explicit OleContainerObject(Runtime& rt);

  ui::OleSite site;
  bool show_on_create = true;
  bool show_hint = false;
  int32_t cursor = 0;
  int32_t tab_order = -1;
  std::string hint;
  double user_value = 0;
  std::array<int32_t, kContainerEvents> handlers{};

  // Automation := the embedded object's automation interface (none when the
  // control embeds nothing or the object offers none).
  void refresh_automation();
  void release_outside() override;

 private:
  void on_mouse_down(ui::MouseButton button, int x, int y, int shift) override;
  void on_mouse_up(ui::MouseButton button, int x, int y, int shift) override;
  void on_mouse_move(int x, int y, int shift) override;
  void on_key_down(int key, int shift) override;
  void on_key_press(int character) override;
  void on_key_up(int key, int shift) override;
  void on_resize() override;
  void on_object_move(const RECT& bounds) override;

  void key(ContainerEvent event, int key, int shift);

  Runtime& rt_;
};

}  // namespace tailrun
