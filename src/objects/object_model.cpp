/*
 * Creates the per-runtime object model and its window state on first use. It looks objects up in a
 * kind's registry with range and class checks, raises the object model's errors, and makes new
 * objects by kind code. Classes that need Windows are compiled only on Windows builds.
 * release_outside_objects walks every registry at shutdown.
 */
#include "objects/object_model.hpp"

#include <string>

#include "base/error.hpp"
#include "net/net_state.hpp"
#include "objects/font.hpp"
#include "objects/gui_state.hpp"
#include "ole/ole_objects.hpp"
#include "services/canvas/graphics_state.hpp"
#include "services/streams/byte_stream.hpp"
#include "services/string_list.hpp"
#include "services/system_objects.hpp"
#include "store/store_limits.hpp"
#if defined(_WIN32)
#include "objects/forms/form_object.hpp"
#include "ole/ole_container.hpp"
#include "services/canvas/bitmap_object.hpp"
#include "services/canvas/control_object.hpp"
#include "services/canvas/image_list_object.hpp"
#include "services/canvas/image_object.hpp"
#endif

namespace tailrun {

ObjectModel::ObjectModel() = default;
ObjectModel::~ObjectModel() = default;

ObjectModel& objects_of(Runtime& rt) {
  // Later calls reuse the model made here.
  if (!rt.objects) rt.objects = std::make_unique<ObjectModel>();
  return *rt.objects;
}

GuiState& gui_state(Runtime& rt) {
  ObjectModel& model = objects_of(rt);
  // GuiState takes the runtime because its hint dispatcher runs handlers on it.
  if (!model.gui) model.gui = std::make_unique<GuiState>(rt);
  return *model.gui;
}

void raise_invalid_cast() { raise("Invalid class typecast"); }

void raise_unavailable(const KindInfo& kind) {
  // A non-empty family wins, so the OLE rows report "OLE objects need Windows".
  const std::string name(kind.family.empty() ? kind.name : kind.family);
  if (kind.availability == Availability::NeedsWindows) raise(name + " objects need Windows");
  // Any other availability, Built included, gets the "not available yet" text.
  raise(name + " objects are not available yet");
}

void raise_undeclared_array(uint8_t kind, int32_t number) {
  const KindInfo* row = find_kind(kind);
  const std::string name = row ? std::string(row->name) : "kind#" + std::to_string(kind);
  raise(name + " array " + std::to_string(number) + " is not declared");
}

Object& object_at(Runtime& rt, uint8_t kind, int32_t index) {
  // A code above kLastKind would index past the registries array.
  if (kind > kLastKind) raise_invalid_cast();
  const auto& positions = objects_of(rt).registries[kind].positions;
  // The comparison is made in 64 bits, and a negative index is rejected before it is used as a
  // size_t.
  if (index < 0 || index >= static_cast<int64_t>(positions.size())) raise_list_index(index);
  Object* object = positions[static_cast<size_t>(index)];
  // An index that names an object of another kind raises the class error instead of returning it.
  if (object->kind() != kind) raise_invalid_cast();
  return *object;
}

void release_outside_objects(Runtime& rt) {
  // Reads rt.objects directly rather than calling objects_of, so shutdown does not create a model
  // just to release nothing.
  if (!rt.objects) return;
  for (ComponentRegistry& registry : rt.objects->registries)
    for (const std::unique_ptr<Object>& object : registry.owned) object->release_outside();
}

std::unique_ptr<Object> make_object([[maybe_unused]] Runtime& rt, const KindInfo& kind) {
  switch (kind.code) {
#if defined(_WIN32)
    case kFormKind:
      return std::make_unique<FormObject>(rt);
    case kBitmapKind:
      return std::make_unique<BitmapObject>();
    case kCanvasKind:
      return std::make_unique<PaintBoxObject>(rt);
    case kImageKind:
      return std::make_unique<ImageObject>(rt);
    case kImageListKind:
      return std::make_unique<ImageListObject>();
    case kOleContainerKind:
      return std::make_unique<OleContainerObject>(rt);
#endif
    case kFontKind:
      return std::make_unique<FontObject>();
    case kMemoryStreamKind:
      return std::make_unique<MemoryStreamObject>();
    case kStringListKind:
      return std::make_unique<StringListObject>();
    case kOleObjectKind:
      return std::make_unique<OleObject>();
    case kRegistryKind:
      // If the registry cannot be opened, control falls through to the availability check below.
      // On Windows that row is Built, so the result is null.
      if (auto registry = os::open_registry())
        return std::make_unique<RegistryObject>(std::move(registry));
      break;
    default:
      break;
  }
  // Kinds whose members need Windows still get their place in the registry
  // on every platform, so that declarations run everywhere.
  if (kind.availability == Availability::NeedsWindows) return std::make_unique<Object>(kind.code);
  // Null for Later kinds, and for kinds with no case above, such as the record and global kinds.
  return nullptr;
}

}  // namespace tailrun
