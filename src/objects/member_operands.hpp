// The operand forms that members read from the code stream: numbers, flags,
// texts, ignored bytes, expression lists and the object operands. Every
// member reads all of its operands before it acts, so that a member that
// ends up doing nothing still leaves the code stream at the next statement.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/runtime.hpp"

namespace tailrun {

class ByteStream;

double read_number_operand(Runtime& rt);
int32_t read_trunc_operand(Runtime& rt);
int32_t read_round_operand(Runtime& rt);
bool read_flag_operand(Runtime& rt);  // the low 8 bits of Trunc, nonzero
std::string read_text_operand(Runtime& rt);
void skip_expression(Runtime& rt);  // evaluated and ignored
void skip_byte(Runtime& rt);

// Reads an expression list: each() reads and uses the expression after each
// marker byte, until the end marker 11.
template <typename Each>
void read_expression_list(Runtime& rt, Each each) {
  while (rt.code.u8() != 11 && !rt.code.at_end()) each();
}

// An object named by an operand: its kind and object index.
struct ObjectName {
  uint8_t kind = 0;
  int32_t index = 0;
};

inline constexpr uint8_t kRefParameter = 12;  // the index is in a reference slot
inline constexpr uint8_t kRefElement = 29;    // the index is an array number; subscripts follow

// The index part that follows a reference tag: a slot byte for tag 12, else
// a signed 16-bit index; for tag 29 (when `subscripts`) the element's index.
int32_t read_reference_index(Runtime& rt, uint8_t kind, uint8_t tag, bool subscripts);

// A stream reference or object argument: kind first, then the tag.
ObjectName read_object_argument(Runtime& rt, bool subscripts = true);
// An object reference: the tag first, then the kind.
ObjectName read_object_reference(Runtime& rt);

// The stream a name denotes: FileStreamTable slot `index` for kind 46, the
// memory stream at `index` for kind 47; null for every other kind.
ByteStream* stream_named(Runtime& rt, const ObjectName& name);

// The element index of object array `number` of `kind` (ElementIndex): reads
// the subscripts; the sum is formed in floating point and truncated once.
int32_t object_element_index(Runtime& rt, uint8_t kind, int32_t number);

}  // namespace tailrun
