// The StructureList: structure records laid out field after field, packed and
// little-endian, so a record's address can be handed to a library as a C
// structure. Structure variables are records 0 to 50; the elements of
// structure arrays follow. Array fields hold a 4-byte slot in the record; their
// elements live in the ordinary ArrayStores under an array number of their own.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "store/array_shape.hpp"
#include "store/typed_store.hpp"

namespace tailrun {

// One structure (a TStructs record).
struct StructRecord {
  TypedStore data;  // the structure's bytes
  int32_t recorded_size = 0;
  std::vector<int32_t> field_sizes;    // bytes of each field, in declaration order
  std::vector<int16_t> field_arrays;   // the array number of each array field
  std::vector<int32_t> field_strides;  // structure array elements: one element's share
  // Not part of the record's published layout: the element VarType of each
  // array field (0 for other fields) and the record's element offset in its
  // structure array, so that the slots can be kept pointing at the arrays.
  std::vector<uint8_t> field_elements;
  int32_t element = 0;
};

inline constexpr int32_t kStructArrayCount = 51;     // structure array numbers 0 to 50
inline constexpr int32_t kStructVariableCount = 51;  // records 0 to 50
// A bound on the records a program may make, far above any real program, so a
// runaway dimension fails with an error instead of exhausting memory.
inline constexpr int64_t kMaxStructures = int64_t{1} << 20;

struct StructureList {
  std::vector<StructRecord> records;
  std::array<std::optional<ArrayDescriptor>, kStructArrayCount> arrays;
};

// Field types: a scalar field has its VarType (1 to 8); an array field 13 plus
// its element VarType (14 to 21).
inline constexpr uint8_t kFixedField = 8;
inline constexpr uint8_t kFirstArrayField = 14;
inline constexpr uint8_t kFixedArrayField = 21;
inline bool is_array_field(uint8_t type) {
  return type >= kFirstArrayField && type <= kFixedArrayField;
}

}  // namespace tailrun
