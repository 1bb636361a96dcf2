// Structures: declaring them, finding records and elements, reading and
// writing fields, copies and addresses.
#pragma once

#include <array>
#include <cstdint>

#include "native/structure_list.hpp"
#include "runtime/runtime.hpp"
#include "store/value.hpp"

namespace tailrun {

// Record `number`; a number outside the list raises the list's index error.
StructRecord& structure_record(Runtime& rt, int64_t number);

// The subscripts of a structure array element as evaluated: not truncated.
struct Subscripts {
  std::array<double, kMaxDimensions> values{};
  int count = 0;
};
Subscripts read_subscripts(Runtime& rt);

// An element of a structure array: its structure number and its element
// offset k (the offset truncated), which places the element's share of the
// array fields.
struct StructElement {
  int64_t number = 0;
  int32_t offset = 0;
};
enum class ElementRounding : uint8_t { Trunc, Round };

// Reads the subscripts that follow and gives the element. The offset is
// computed from the subscripts as given, in double precision; the structure
// number is made an integer as `rounding` says.
StructElement read_structure_element(Runtime& rt, int32_t array_number, ElementRounding rounding);
// The same with each subscript truncated first, as array elements are found.
int64_t read_structure_element_truncated(Runtime& rt, int32_t array_number);

// Declarations: the operands after tag 37 and its marker 0.
void declare_structure(Runtime& rt);

// Reads a field of record `number` (its subscripts follow for array fields).
// k is the element offset that selects an element's share of array fields.
// False when the field type reads nothing and has no value.
bool read_structure_field(Runtime& rt, int64_t number, uint8_t type, uint16_t field, int32_t k,
                          Value& out);

// How a failing write into an element of a fixed-string array field ends.
enum class FixedWriteErrors : uint8_t { Raise, Discard };

// Writes a field of record `number`: its subscripts (array fields) and the
// value expression follow.
void write_structure_field(Runtime& rt, int64_t number, uint8_t type, uint16_t field, int32_t k,
                           FixedWriteErrors errors);

// Copies the source's data over the destination's (all of it when the
// destination is empty), and its array numbers, so the copy shares the
// source's arrays; with `strides`, the element shares too.
void copy_structure(Runtime& rt, int64_t destination, int64_t source, bool strides);

// The address of the record's first data byte, with its array slots brought
// up to date first.
int64_t structure_address(Runtime& rt, int64_t number);

}  // namespace tailrun
