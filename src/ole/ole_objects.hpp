// The objects of the OLE kinds: an automation object (OleObject, kind 84)
// and an OLE container control (OleContainer, kind 86). Both hold the
// server's object they drive, if any, and the class identifier last named.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "objects/object_model.hpp"
#include "os/automation.hpp"

namespace tailrun {

inline constexpr uint8_t kOleObjectKind = 84;
inline constexpr uint8_t kOleContainerKind = 86;

// What both OLE kinds share: the automation object and the last looked-up
// member identifier (the only entry of the identifier table a call uses).
class AutomationHolder : public Object {
 public:
  using Object::Object;
  os::AutomationRef automation;  // null while the object holds nothing
  // The object the last query call yielded, null when it yielded none; a
  // property read with an empty name takes it into another OleObject.
  os::AutomationRef result_object;
  int32_t member_id = 0;
  os::ClassId class_id{};

  void release_outside() override {
    automation.reset();
    result_object.reset();
  }
};

class OleObject final : public AutomationHolder {
 public:
  OleObject() : AutomationHolder(kOleObjectKind) {}
};

// The container's own state. It embeds objects only on a form, so until the
// program can place it on one it holds no embedded object; its properties
// are kept for the control it becomes.
class OleContainerObject final : public AutomationHolder {
 public:
  OleContainerObject() : AutomationHolder(kOleContainerKind) {}

  bool show_on_create = true;
  bool allow_in_place = true;
  bool modified = false;
  bool enabled = true;
  bool visible = true;
  bool show_hint = false;
  int32_t align = 0, left = 0, top = 0, width = 121, height = 121;
  int32_t border_style = 1, color = static_cast<int32_t>(0x80000005), cursor = 0;
  int32_t size_mode = 0, tab_order = -1;
  std::string hint;
  double user_value = 0;
  std::array<int32_t, 8> handlers{};  // OnObjectMove ... OnMouseUp
};

}  // namespace tailrun
