// The ComponentKind table: one row per kind code 30 to 86, with the kind's
// name, where its objects live, which array operations it allows, what is
// set up when one is created, and its member table.
#pragma once

#include <cstdint>
#include <string_view>

#include "objects/members.hpp"

namespace tailrun {

inline constexpr uint8_t kFirstKind = 30;
inline constexpr uint8_t kLastKind = 86;

// The codes of the kinds that code refers to by name.
enum KindCode : uint8_t {
  kFormKind = 30,
  kFontKind = 34,
  kImageKind = 43,
  kFileStreamKind = 46,
  kMemoryStreamKind = 47,
  kCanvasKind = 50,
  kSocketKind = 52,
  kImageListKind = 57,
  kBitmapKind = 66,
  kRectKind = 68,
  kNotifyIconKind = 71,
  kRegistryKind = 72,
  kPrinterKind = 73,
  kStringListKind = 74,
  kClipboardKind = 78,
  kApplicationKind = 85,
};

enum class Storage : uint8_t {
  Absent,       // the code has no objects
  Registry,     // the kind's ComponentRegistry, addressed by object index
  FileStreams,  // the FileStreamTable, 51 slots
  MenuTable,    // the MenuTable, 51 slots
  Records,      // a RecordTable of 51 records
  Global,       // one object of the process; declarations carry no index
};

enum class Arrays : uint8_t { None, Declare, Redim };

// What becomes of a new object besides being appended to its registry.
enum class SetUp : uint8_t {
  Nothing,
  Index,       // the object's tag := its registry position
  TagZero,     // the tag holds a handler position, 0 at first
  NotifyIcon,  // a record's size and identifier fields
  Socket,      // a fresh socket record
  ByParent,    // created by a member of its parent, not by a declaration
};

// How far the kind is built on this platform.
enum class Availability : uint8_t {
  Built,         // objects and members work
  NeedsWindows,  // the members work on Windows only
  Later,         // not available yet
};

struct KindInfo {
  uint8_t code;
  std::string_view name;
  Storage storage;
  Arrays arrays;
  SetUp setup;
  Availability availability;
  const MemberTable* members;  // null when the kind has no members built
  // The name errors use for the kind's family ("OLE objects need Windows");
  // the kind's own name when empty.
  std::string_view family = {};
};

// The row of a kind code; null for codes without objects and outside 30 to 86.
const KindInfo* find_kind(uint8_t code);
// The row named `name`; null when there is none.
const KindInfo* find_kind(std::string_view name);

}  // namespace tailrun
