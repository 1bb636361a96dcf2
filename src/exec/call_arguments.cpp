/*
 * Evaluates a call's arguments from the code stream and stores them for the frame one deeper than
 * the current call depth, or collects a variable-argument call's items into the frames' vararg
 * arrays. write_arguments reads a type byte per argument: by-reference types store a type and
 * index pair, which referenced_element may first resolve to an array element, and all others are
 * evaluated and stored as a number or a string. The call statements run these before call_routine,
 * so the slots are filled before the new frame is entered.
 */
#include "exec/call_arguments.hpp"

#include <algorithm>

#include "base/error.hpp"
#include "calls/frames.hpp"
#include "eval/evaluator.hpp"
#include "eval/tokens.hpp"
#include "exec/object_entry.hpp"
#include "native/native_handlers.hpp"
#include "store/stores.hpp"

namespace tailrun {

namespace {

// The type byte whose element is found by structure_argument_element rather than by subscripts.
constexpr uint8_t kStructureParameter = 29;

// The element of a Variant array, a structure array or an object array
// named by a by-reference argument's selector and subscripts.
int32_t referenced_element(Runtime& rt, uint8_t type, int16_t number) {
  if (type == kStructureParameter) return structure_argument_element(rt, number);
  if (type != static_cast<uint8_t>(VarType::kVariant))
    return object_argument_element(rt, type, number);
  // A count byte of 0 still reads one subscript: byte 0 gives one subscript, byte 3 gives three.
  const int count = std::max<int>(rt.code.u8(), 1);
  std::vector<double> subscripts;
  for (int i = 0; i < count; ++i) subscripts.push_back(eval_number(rt));
  return static_cast<int32_t>(rt.stores.element_index(VarType::kVariant, number, subscripts));
}

}  // namespace

void write_arguments(Runtime& rt, int count) {
  CodeStream& c = rt.code;
  const int32_t next = rt.frames.call_depth + 1;
  // Checked before any argument byte is read; a count equal to kSlotsPerFrame passes.
  if (count > kSlotsPerFrame) raise("A call with more than 11 arguments");
  for (int k = 0; k < count; ++k) {
    const uint8_t type = c.u8();
    if (type == 9 || type >= 13) {  // by reference: a Variant, an array, a structure, an object
      int16_t index = c.i16();
      if (index == -1) {
        // An index of -1 passes on the caller's own reference: the next byte names a slot at the
        // current depth, and its index is reused with this argument's type.
        index = read_ref_slot(rt, rt.frames.call_depth, c.u8()).index;  // the caller's own
      } else if (type == 9 || type >= 29) {
        const uint8_t selector = c.u8();
        // Types 13 to 28 keep the index as written. Any other selector byte is consumed and leaves
        // the index unchanged.
        if (selector == 29 || selector == 3 || selector == 38)
          index = static_cast<int16_t>(referenced_element(rt, type, index));
      }
      // Written at depth call_depth + 1, the frame the callee will enter.
      write_ref_slot(rt, next, k, RefSlot{type, index});
      continue;
    }
    double number = 0;
    std::string text;
    if (evaluate(rt, number, text) == ResultKind::String)
      write_string_slot(rt, next, k, std::move(text));
    else
      write_number_slot(rt, next, k, number);
  }
}

void read_variable_arguments(Runtime& rt) {
  Frames& f = rt.frames;
  int numbers = 0, strings = 0;
  double number = 0;
  std::string text;
  // A tag byte is read before each item; the loop ends on kEndTag or at the stream's end.
  while (rt.code.u8() != kEndTag && !rt.code.at_end()) {
    const bool is_string = evaluate(rt, number, text) == ResultKind::String;
    // Numbers and strings share one capacity. The check follows evaluation, so the item that
    // overflows has already run.
    if (numbers + strings >= Frames::kVarArgCapacity) raise("More than 255 variable arguments");
    // Pre-increment fills both arrays from index 1, so each count equals the last index used: "a",
    // 2, "b" gives strings 1 and 2, numbers 1.
    if (is_string)
      f.vararg_strings[++strings] = text;
    else
      f.vararg_numbers[++numbers] = number;
  }
  // The counts are stored only after the loop, so a raise leaves the previous counts in place.
  f.vararg_number_count = numbers;
  f.vararg_string_count = strings;
}

}  // namespace tailrun
