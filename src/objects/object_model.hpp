// The object model's state: per kind its ComponentRegistry and ArrayTable,
// the FileStreamTable and the RecordTables. One per runtime; nothing is ever
// removed from a registry and no object is freed before the runtime ends.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "events/event_state.hpp"
#include "objects/kinds.hpp"
#include "runtime/runtime.hpp"
#include "store/array_shape.hpp"

namespace tailrun {

// Every runtime object: its kind and the platform tag set at creation.
class Object {
 public:
  explicit Object(uint8_t kind) : kind_(kind) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint8_t kind() const { return kind_; }
  int32_t tag = 0;

  // Lets go of what the object holds outside the runtime (a server's object)
  // before the system services end at shutdown.
  virtual void release_outside() {}

 private:
  uint8_t kind_;
};

inline constexpr int kSingleObjects = 51;  // positions 0 to 50, and the 51-slot tables
// A bound on the objects of one kind, far above any real program, so that a
// runaway array bound fails with an error instead of exhausting memory.
inline constexpr int64_t kMaxObjectsPerKind = int64_t{1} << 20;

struct ComponentRegistry {
  std::vector<std::unique_ptr<Object>> owned;  // every object made, in order
  std::vector<Object*> positions;              // what each object index names
  std::array<std::optional<ArrayDescriptor>, kSingleObjects> arrays;
};

// The records are plain little-endian bytes whose addresses programs hand to
// libraries, so they are laid out exactly as the system's structures.
inline constexpr int kRectBytes = 16;
inline constexpr int kNotifyIconBytes = 88;
// A SocketRecord: ten signed 32-bit fields (net/socket_members.cpp names them).
// The declaration allocates a new one; the table holds null before.
using SocketRecord = std::array<int32_t, 10>;
struct RecordTables {
  alignas(4) std::array<std::array<uint8_t, kRectBytes>, kSingleObjects> rects{};
  alignas(4) std::array<std::array<uint8_t, kNotifyIconBytes>, kSingleObjects> notify_icons{};
  std::array<std::unique_ptr<SocketRecord>, kSingleObjects> sockets;
};

class FileStreamObject;
struct NetState;
struct GraphicsState;
struct GuiState;
namespace os {
class Clipboard;
}

struct ObjectModel {
  ObjectModel();
  ~ObjectModel();

  std::array<ComponentRegistry, kLastKind + 1> registries;
  std::array<std::unique_ptr<FileStreamObject>, kSingleObjects> file_streams;
  RecordTables records;
  os::Clipboard* clipboard = nullptr;  // the system's, taken on first use
  EventState events;
  std::unique_ptr<NetState> net;  // the runtime-wide socket state, made on first use
  // The printer and the picture hand-over, made on first use.
  std::unique_ptr<GraphicsState> graphics;
  std::unique_ptr<GuiState> gui;  // LastIcon and the hint binding (objects/gui_state.hpp)
};

// The object model of the runtime, made on first use.
ObjectModel& objects_of(Runtime& rt);

// The event delivery state of the runtime.
inline EventState& event_state(Runtime& rt) { return objects_of(rt).events; }

// The object at `index` in the registry of `kind`. An index outside the
// registry raises the list's index error, an object of another class
// "Invalid class typecast".
Object& object_at(Runtime& rt, uint8_t kind, int32_t index);

[[noreturn]] void raise_invalid_cast();

template <typename T>
T& object_as(Runtime& rt, uint8_t kind, int32_t index) {
  auto* object = dynamic_cast<T*>(&object_at(rt, kind, index));
  if (object == nullptr) raise_invalid_cast();
  return *object;
}

// Raises "<kind> objects are not available yet" or "<kind> objects need
// Windows" as the kind's row says.
[[noreturn]] void raise_unavailable(const KindInfo& kind);

// "<Kind> array <number> is not declared" (kind#N for codes without a name).
[[noreturn]] void raise_undeclared_array(uint8_t kind, int32_t number);

// Every object lets go of what it holds outside the runtime (shutdown).
void release_outside_objects(Runtime& rt);

// Makes a new object of a kind whose objects this platform can make; null
// for the kinds that are not built.
std::unique_ptr<Object> make_object(Runtime& rt, const KindInfo& kind);

}  // namespace tailrun
