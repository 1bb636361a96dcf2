#include <string>

#include "base/error.hpp"
#include "net/socket_notify.hpp"
#include "objects/forms/form_object.hpp"
#include "objects/kinds.hpp"

namespace tailrun {

namespace {

// The form at registry index `index`, with an error that says what the
// notifications need when there is none.
FormObject& notify_form(Runtime& rt, int32_t index) {
  const auto& positions = objects_of(rt).registries[kFormKind].positions;
  if (index < 0 || index >= static_cast<int64_t>(positions.size()))
    raise("Socket notifications need a form: Form " + std::to_string(index) + " is not declared");
  return object_as<FormObject>(rt, kFormKind, index);
}

}  // namespace

int32_t notify_form_index(Runtime& rt, const ObjectName& form) {
  if (form.kind != kFormKind) {
    const KindInfo* kind = find_kind(form.kind);
    const std::string name = kind ? std::string(kind->name) : "kind#" + std::to_string(form.kind);
    raise("Socket notifications need a form, not a " + name + " object");
  }
  notify_form(rt, form.index);
  return form.index;
}

intptr_t notify_window(Runtime& rt, int32_t form) {
  return reinterpret_cast<intptr_t>(notify_form(rt, form).form.handle());
}

}  // namespace tailrun
