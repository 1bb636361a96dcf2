// The structure statements and operands: the bytes after their tags, handed
// to the structure functions.
#include "calls/frames.hpp"
#include "native/native_handlers.hpp"
#include "native/structures.hpp"

namespace tailrun {

namespace {

// Marker bytes read after a structure tag; 37, 39 and 40 also equal the operand tags handled in
// read_structure_operand.
constexpr uint8_t kDeclareMarker = 0;
constexpr uint8_t kAssignMarker = 63;
constexpr uint8_t kFieldMarker = 1;
constexpr uint8_t kReferenceSource = 12;
constexpr uint8_t kStructureMarker = 37;  // a structure variable (copy source, size, field)
constexpr uint8_t kSizeMarker = 39;
constexpr uint8_t kAddressMarker = 40;

// A reference slot holds a structure number as 16 bits.
int64_t referenced_structure(Runtime& rt, int slot) {
  // Only the low 16 bits of the slot's index name the structure, so an index of 65537 gives
  // structure 1.
  return static_cast<uint16_t>(read_ref_slot(rt, rt.frames.call_depth, slot).index);
}

void push_field(Runtime& rt, EvalState& s, int64_t number, int32_t k) {
  const uint8_t type = rt.code.u8();
  const uint16_t field = rt.code.u16();
  Value v;
  // When the field type reads nothing, nothing is pushed onto the evaluation stack.
  if (!read_structure_field(rt, number, type, field, k, v)) return;
  if (v.is_string)
    s.push_string(v.text);
  else
    s.push_number(v.number);
}

void assign_field(Runtime& rt, int64_t number, int32_t k, FixedWriteErrors errors) {
  const uint8_t type = rt.code.u8();
  const uint16_t field = rt.code.u16();
  write_structure_field(rt, number, type, field, k, errors);
}

struct CopySource {
  int64_t number = 0;
  bool element = false;
};

// A reference slot, a structure variable, or a structure array element.
CopySource read_copy_source(Runtime& rt, bool truncate_subscripts) {
  const uint8_t form = rt.code.u8();
  // Form 12 is followed by a reference slot byte and 37 by a structure number; any other form is
  // followed by a structure array number and its subscripts.
  if (form == kReferenceSource) return {referenced_structure(rt, rt.code.u8()), false};
  if (form == kStructureMarker) return {rt.code.u16(), false};
  const uint16_t array = rt.code.u16();
  // The element flag makes the caller copy strides too; with truncation, a subscript of 2.7 counts
  // as 2 before the offset is summed.
  if (truncate_subscripts) return {read_structure_element_truncated(rt, array), true};
  return {read_structure_element(rt, array, ElementRounding::Trunc).number, true};
}

}  // namespace

Flow stmt_structure(Runtime& rt) {
  const uint8_t marker = rt.code.u8();
  // Assigning to a structure variable uses element offset 0, and a failing fixed-string element
  // write is discarded.
  if (marker == kDeclareMarker) {
    declare_structure(rt);
  } else if (marker == kAssignMarker) {
    const uint16_t number = rt.code.u16();
    assign_field(rt, number, 0, FixedWriteErrors::Discard);
  }
  return Flow::Next;
}

Flow stmt_structure_element(Runtime& rt) {
  // Any other marker reads nothing further.
  if (rt.code.u8() != kAssignMarker) return Flow::Next;
  const uint16_t array = rt.code.u16();
  const StructElement e = read_structure_element(rt, array, ElementRounding::Trunc);
  // For structure array elements, a failing fixed-string element write raises its error.
  assign_field(rt, e.number, e.offset, FixedWriteErrors::Raise);
  return Flow::Next;
}

Flow stmt_copy_structure(Runtime& rt) {
  rt.code.u8();  // not used
  const uint16_t destination = rt.code.u16();
  const CopySource source = read_copy_source(rt, false);
  copy_structure(rt, destination, source.number, false);
  return Flow::Next;
}

Flow stmt_copy_structure_element(Runtime& rt) {
  rt.code.u8();  // not used
  const uint16_t array = rt.code.u16();
  // The destination's element number is truncated only after the offset is summed from the
  // subscripts as given, while the source truncates each subscript first.
  const int64_t destination = read_structure_element(rt, array, ElementRounding::Trunc).number;
  const CopySource source = read_copy_source(rt, true);
  // Strides are copied only when the source is a structure array element.
  copy_structure(rt, destination, source.number, source.element);
  return Flow::Next;
}

void read_structure_operand(Runtime& rt, EvalState& s, uint8_t tag) {
  CodeStream& c = rt.code;
  switch (tag) {
    case 37: {
      const uint16_t number = c.u16();
      // Any byte other than the field marker pushes nothing.
      if (c.u8() == kFieldMarker) push_field(rt, s, number, 0);
      return;
    }
    case 38: {
      const uint16_t array = c.u16();
      // Operands round the element's structure number, whereas statements truncate it.
      const StructElement e = read_structure_element(rt, array, ElementRounding::Round);
      push_field(rt, s, e.number, e.offset);
      return;
    }
    case 39: {
      const uint8_t marker = c.u8();
      const uint16_t number = c.u16();
      // Marker 37 means the number is a structure variable; otherwise it is a structure array
      // number and subscripts follow.
      const int64_t record =
          marker == kStructureMarker
              ? number
              : read_structure_element(rt, number, ElementRounding::Round).number;
      // The size recorded at declaration, which is the sum of the field sizes.
      s.push_number(structure_record(rt, record).recorded_size);
      return;
    }
    case 40:
      // structure_address brings the record's array slots up to date before giving its data
      // address.
      s.push_number(structure_address(rt, c.u16()));
      return;
    case 41: {
      const uint16_t array = c.u16();
      const StructElement e = read_structure_element(rt, array, ElementRounding::Round);
      s.push_number(structure_address(rt, e.number));
      return;
    }
    default:
      return;
  }
}

void read_structure_parameter(Runtime& rt, EvalState& s, int16_t index) {
  // The index is read as unsigned 16 bits, so -1 names record 65535.
  const int64_t number = static_cast<uint16_t>(index);
  switch (rt.code.u8()) {
    case kStructureMarker:
      push_field(rt, s, number, 0);
      return;
    case kSizeMarker:
      s.push_number(structure_record(rt, number).recorded_size);
      return;
    case kAddressMarker:
      // The address form reads another byte and finds the structure through that reference slot,
      // not through the index.
      s.push_number(structure_address(rt, referenced_structure(rt, rt.code.u8())));
      return;
    default:
      return;  // any other marker reads nothing further
  }
}

void assign_structure_parameter(Runtime& rt, int16_t index) {
  // When the first byte is not 37, the second byte is not read.
  if (rt.code.u8() != kStructureMarker || rt.code.u8() != kAssignMarker) return;
  assign_field(rt, static_cast<uint16_t>(index), 0, FixedWriteErrors::Discard);
}

int32_t structure_argument_element(Runtime& rt, int16_t array) {
  return static_cast<int32_t>(read_structure_element(rt, array, ElementRounding::Trunc).number);
}

}  // namespace tailrun
