/*
 * Reads member operands from the code stream through the evaluator and resolves object and stream
 * references. References come in two byte orders: arguments put the kind before the tag, and
 * references put the tag first. Both share read_reference_index for the index part. Element
 * references go on to object_element_index, which combines the subscripts with the kind's array
 * descriptor.
 */
#include "objects/member_operands.hpp"

#include <string>

#include "base/error.hpp"
#include "base/numeric.hpp"
#include "calls/frames.hpp"
#include "eval/evaluator.hpp"
#include "objects/object_model.hpp"
#include "services/streams/byte_stream.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

double read_number_operand(Runtime& rt) { return eval_number(rt); }
int32_t read_trunc_operand(Runtime& rt) { return eval_trunc(rt); }
int32_t read_round_operand(Runtime& rt) { return eval_round(rt); }
// Only the low byte of the truncated value counts: 256 reads as false, 257 as true.
bool read_flag_operand(Runtime& rt) { return (eval_trunc(rt) & 255) != 0; }
std::string read_text_operand(Runtime& rt) { return eval_text(rt); }
void skip_expression(Runtime& rt) { eval_number(rt); }
void skip_byte(Runtime& rt) { rt.code.u8(); }

int32_t read_reference_index(Runtime& rt, uint8_t kind, uint8_t tag, bool subscripts) {
  // A parameter reference reads one slot byte and takes the index from the reference slot at the
  // current call depth; no 16-bit index follows.
  if (tag == kRefParameter) return read_ref_slot(rt, rt.frames.call_depth, rt.code.u8()).index;
  const int32_t index = rt.code.i16();
  // With `subscripts` false (the "s" form), tag 29 returns the array number itself and reads
  // nothing more.
  if (tag == kRefElement && subscripts) return object_element_index(rt, kind, index);
  return index;
}

ObjectName read_object_argument(Runtime& rt, bool subscripts) {
  ObjectName name;
  name.kind = rt.code.u8();
  const uint8_t tag = rt.code.u8();
  name.index = read_reference_index(rt, name.kind, tag, subscripts);
  return name;
}

ObjectName read_object_reference(Runtime& rt) {
  const uint8_t tag = rt.code.u8();
  ObjectName name;
  name.kind = rt.code.u8();
  name.index = read_reference_index(rt, name.kind, tag, true);
  return name;
}

ByteStream* stream_named(Runtime& rt, const ObjectName& name) {
  if (name.kind == kFileStreamKind) {
    // The bound is checked before the table is indexed, so negative or large indexes raise instead
    // of reading outside it.
    if (name.index < 0 || name.index >= kSingleObjects)
      raise("File stream " + std::to_string(name.index) + " is outside 0 to 50");
    FileStreamObject* stream = objects_of(rt).file_streams[static_cast<size_t>(name.index)].get();
    if (stream == nullptr) raise("File stream " + std::to_string(name.index) + " is not open");
    return stream;
  }
  // object_as raises the list index error or "Invalid class typecast" rather than returning null.
  if (name.kind == kMemoryStreamKind)
    return &object_as<MemoryStreamObject>(rt, kMemoryStreamKind, name.index);
  return nullptr;
}

int32_t object_element_index(Runtime& rt, uint8_t kind, int32_t number) {
  const int count = rt.code.u8();
  // A count of 0 is read as one subscript.
  const int n = count < 1 ? 1 : count;
  double subscripts[kMaxDimensions] = {};
  // Every subscript is evaluated, even past kMaxDimensions, so the stream is consumed before the
  // dimension error is raised.
  for (int i = 0; i < n; ++i) {
    const double s = eval_number(rt);
    if (i < kMaxDimensions) subscripts[i] = s;
  }
  if (n > kMaxDimensions) raise_dimensions(n);
  const std::optional<ArrayDescriptor>* slot = nullptr;
  // A non-null row guarantees the kind is at most kLastKind, keeping registries[kind] in range.
  if (find_kind(kind) != nullptr && number >= 0 && number < kSingleObjects)
    slot = &objects_of(rt).registries[kind].arrays[static_cast<size_t>(number)];
  if (slot == nullptr || !*slot) raise_undeclared_array(kind, number);
  const ArrayDescriptor& d = **slot;
  double sum = d.base;
  // Example: base 10, neg_lower {-1, -1}, multiplier[1] 5, subscripts (2, 3) gives 10 + (-1 + 2) *
  // 5 + (-1 + 3) = 17.
  for (int i = 0; i + 1 < n; ++i) sum += (d.neg_lower[i] + subscripts[i]) * d.multiplier[i + 1];
  sum += d.neg_lower[n - 1] + subscripts[n - 1];
  return trunc32(sum);
}

}  // namespace tailrun
