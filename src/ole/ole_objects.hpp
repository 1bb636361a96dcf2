// The objects of the OLE kinds: an automation object (OleObject, kind 84)
// and the automation side of an OLE container control (OleContainer, kind
// 86, ole/ole_container.hpp). Both hold the server's object they drive, if
// any, and the class identifier last named.
#pragma once

#include <cstdint>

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

}  // namespace tailrun
