// Object creation by the declaration statements: single objects, object
// arrays and their redimension. Registries only grow; positions 0 to 50 are
// the single objects and arrays take runs from 51 on.
#include <cstring>
#include <string>

#include "base/error.hpp"
#include "exec/object_entry.hpp"
#include "objects/object_model.hpp"
#include "os/native.hpp"

namespace tailrun {

namespace {

// Makes an object of the kind, sets it up and appends it.
void append_new(Runtime& rt, const KindInfo& kind, ComponentRegistry& registry) {
  if (static_cast<int64_t>(registry.positions.size()) >= kMaxObjectsPerKind) raise(kOutOfMemory);
  std::unique_ptr<Object> object = make_object(rt, kind);
  if (!object) raise_unavailable(kind);
  if (kind.setup == SetUp::Index) object->tag = static_cast<int32_t>(registry.positions.size());
  registry.positions.push_back(object.get());
  registry.owned.push_back(std::move(object));
}

// Appends the object at `position` again, keeping its state and tag.
void append_again(ComponentRegistry& registry, int64_t position) {
  if (static_cast<int64_t>(registry.positions.size()) >= kMaxObjectsPerKind) raise(kOutOfMemory);
  registry.positions.push_back(registry.positions[static_cast<size_t>(position)]);
}

// Raises unless `n` can stand for a record of a RecordTable.
void check_record_index(int32_t n) {
  if (n < 0 || n >= kSingleObjects)
    raise("Record index " + std::to_string(n) + " is outside 0 to 50");
}

void check_array_number(int32_t number) {
  if (number < 0 || number >= kSingleObjects)
    raise("Object array number " + std::to_string(number) + " is outside 0 to 50");
}

// The elements of an array of this shape: the product of the extents, so
// that the count agrees with the positions that subscripts reach.
int64_t element_count(const ArrayShape& shape) { return shape.multiplier[0]; }

// Creates c + 1 objects (the last a spare no subscript within the bounds reaches).
void append_elements(Runtime& rt, const KindInfo& kind, ComponentRegistry& registry, int64_t c) {
  if (c < 0) return;
  if (c >= kMaxObjectsPerKind) raise(kOutOfMemory);
  for (int64_t k = 0; k <= c; ++k) append_new(rt, kind, registry);
}

}  // namespace

bool declaration_has_index(uint8_t type) {
  if (type >= 10 && type <= 29) return false;
  return type != kPrinterKind && type != kClipboardKind && type != kApplicationKind;
}

void declare_object(Runtime& rt, uint8_t kind_code, int32_t index) {
  const KindInfo* kind = find_kind(kind_code);
  if (kind == nullptr) return;
  if (kind->availability == Availability::Later && kind->storage != Storage::FileStreams &&
      kind->storage != Storage::MenuTable && kind->setup != SetUp::ByParent &&
      kind->storage != Storage::Global) {
    raise_unavailable(*kind);
  }
  ObjectModel& model = objects_of(rt);
  switch (kind->storage) {
    case Storage::Registry: {
      if (kind->setup == SetUp::ByParent) return;
      ComponentRegistry& registry = model.registries[kind_code];
      if (index >= kMaxObjectsPerKind) raise(kOutOfMemory);
      while (static_cast<int64_t>(registry.positions.size()) <= index)
        append_new(rt, *kind, registry);
      return;
    }
    case Storage::Records:
      check_record_index(index);
      if (kind_code == kNotifyIconKind) {
        auto& record = model.records.notify_icons[static_cast<size_t>(index)];
        const int32_t size = kNotifyIconBytes;
        const int32_t instance = os::module_instance();
        std::memcpy(record.data(), &size, 4);
        std::memcpy(record.data() + 8, &instance, 4);
      }
      if (kind_code == kSocketKind) {
        // A new record replaces the old one. LastCount, Family, Type,
        // Protocol, NotifyMessage and NotifyEvents take their declaration
        // values; every other field starts at 0.
        auto record = std::make_unique<SocketRecord>();
        *record = {0, 0, 0, 2, 1, 0, 0, 16, 0, 0};
        model.records.sockets[static_cast<size_t>(index)] = std::move(record);
      }
      return;
    default:
      return;  // file streams and main menus are made by their members
  }
}

void declare_object_array(Runtime& rt, uint8_t kind_code, int32_t number, const ArrayShape& shape) {
  const KindInfo* kind = find_kind(kind_code);
  if (kind == nullptr || kind->arrays == Arrays::None) return;
  if (kind->availability == Availability::Later && kind->setup != SetUp::ByParent)
    raise_unavailable(*kind);
  check_array_number(number);
  ComponentRegistry& registry = objects_of(rt).registries[kind_code];
  const int64_t c = element_count(shape);
  const bool made_here = kind->setup != SetUp::ByParent;
  if (made_here) {
    while (registry.positions.size() < static_cast<size_t>(kSingleObjects))
      append_new(rt, *kind, registry);
  }
  registry.arrays[static_cast<size_t>(number)] =
      shape.descriptor(static_cast<int32_t>(registry.positions.size()));
  if (made_here) append_elements(rt, *kind, registry, c);
}

void redim_object_array(Runtime& rt, uint8_t kind_code, int32_t number, const ArrayShape& shape) {
  const KindInfo* kind = find_kind(kind_code);
  if (kind == nullptr || kind->arrays != Arrays::Redim) return;
  if (kind->availability == Availability::Later) raise_unavailable(*kind);
  check_array_number(number);
  ComponentRegistry& registry = objects_of(rt).registries[kind_code];
  auto& slot = registry.arrays[static_cast<size_t>(number)];
  if (!slot) raise_undeclared_array(kind_code, number);
  const int64_t c = element_count(shape);
  const int64_t old = slot->multiplier[0];
  const int64_t base = slot->base;
  const int64_t new_base = static_cast<int64_t>(registry.positions.size());
  const int64_t kept = c <= old ? c : old;
  const int64_t last = static_cast<int64_t>(registry.positions.size());
  for (int64_t k = 0; k < kept; ++k) {
    // Positions beyond the registry were never made: nothing is there to keep.
    if (base + k >= 0 && base + k < last) append_again(registry, base + k);
  }
  if (c > old) append_elements(rt, *kind, registry, c - old);
  *slot = shape.descriptor(static_cast<int32_t>(new_base));
}

}  // namespace tailrun
