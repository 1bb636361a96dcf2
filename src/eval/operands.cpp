/*
 * Decodes the operand tokens of an expression and pushes their values onto the evaluation stack.
 * read_operand dispatches on the tag, and each reader then takes its own bytes from rt.code in
 * stream order: a type byte, then an index, a slot or an entry, and then any subscripts or
 * arguments. Variable reads come from the global stores or the current frame's locals. push_value
 * settles how a Variant joins the surrounding expression. user_function runs routines and keeps
 * any pending result of an outer function intact across the call.
 */
#include "eval/operands.hpp"

#include <vector>

#include "base/error.hpp"
#include "base/numeric.hpp"
#include "calls/frames.hpp"
#include "eval/format/number_format.hpp"
#include "eval/format/number_reading.hpp"
#include "eval/tokens.hpp"
#include "exec/call_arguments.hpp"
#include "exec/object_entry.hpp"
#include "native/native_handlers.hpp"
#include "store/convert.hpp"

namespace tailrun {

namespace {

// Pushes a variable's value; Variants join the kind of the expression around them.
void push_value(Runtime& rt, EvalState& s, const Value& v, bool variant) {
  // A non-Variant value is pushed as its own kind, whatever the expression's mode.
  if (!variant) {
    if (v.is_string)
      s.push_string(v.text);
    else
      s.push_number(v.number);
    return;
  }
  // In a numeric context a string Variant is read leniently: "abc" gives 0, while a bad collection
  // such as "-" raises.
  if (v.is_string) {
    if (s.mode == ResultKind::String)
      s.push_string(v.text);
    else
      s.push_number(number_from_text(v.text, rt.format.decimal_separator));
  } else if (s.mode == ResultKind::String && s.sc > 0) {
    s.push_string(general_text(v.number, rt.format));
  } else {
    s.push_number(v.number);
  }
}

void global_variable(Runtime& rt, EvalState& s) {
  const uint8_t type = rt.code.u8();
  const int16_t index = rt.code.i16();
  // Type codes above 9 push nothing, though the type and index bytes have already been consumed.
  if (type > 9) return;
  const VarType t = static_cast<VarType>(type);
  if (is_numeric(t)) {
    // A negative index on a numeric variable raises before any store is read.
    if (index < 0) raise_variable_index(index);
    s.push_number(read_number(rt.stores.globals, t, index));
    return;
  }
  if (t == VarType::kString) {  // read where it lies, without a copy
    s.push_variable(rt, rt.stores.globals.strings.at(index));
    return;
  }
  // The remaining types, the Variant (9) among them, go through read_variable and push_value.
  push_value(rt, s, rt.stores.read_variable(t, index), t == VarType::kVariant);
}

void local_variable(Runtime& rt, EvalState& s) {
  const uint8_t type = rt.code.u8();
  const int16_t index = rt.code.i16();
  if (type > 8) return;  // locals have no Variants
  const VarType t = static_cast<VarType>(type);
  VarStores& locals = current_locals(rt);
  if (is_numeric(t)) {
    if (index < 0) raise_variable_index(index);
    s.push_number(read_number(locals, t, index));
    return;
  }
  if (t == VarType::kString) {
    s.push_variable(rt, locals.strings.at(index));
    return;
  }
  push_value(rt, s, read_variable(locals, t, index), false);
}

void array_element(Runtime& rt, EvalState& s) {
  const uint8_t type = rt.code.u8();
  const int16_t number = rt.code.i16();
  if (type > 9) return;
  const VarType t = static_cast<VarType>(type);
  // The subscripts follow the type and array-number bytes in the stream.
  const int64_t position = read_element_position(rt, t, number);
  push_value(rt, s, rt.stores.read_element(t, position), t == VarType::kVariant);
}

// A parameter of the running routine, read from its slot by the slot's type.
void parameter(Runtime& rt, EvalState& s) {
  const uint8_t type = rt.code.u8();
  const int slot = rt.code.u8();
  const int32_t frame = rt.frames.call_depth;
  switch (type) {
    case 0:
      s.push_string(read_string_slot(rt, frame, slot));
      return;
    case 1:
      // Narrowing by slot type: type 1 keeps the low 8 bits (300 gives 44), type 2 wraps to signed
      // 16 bits (40000 gives -25536), and type 4 keeps unsigned 16 bits.
      s.push_number(round32(read_number_slot(rt, frame, slot)) & 255);
      return;
    case 2:
      s.push_number(static_cast<int16_t>(round32(read_number_slot(rt, frame, slot))));
      return;
    case 3:
    case 5:
      s.push_number(round32(read_number_slot(rt, frame, slot)));
      return;
    case 4:
      s.push_number(static_cast<uint16_t>(round32(read_number_slot(rt, frame, slot))));
      return;
    case 6:
    case 7:
      s.push_number(read_number_slot(rt, frame, slot));
      return;
    default:
      break;
  }
  // Every other type reads a reference slot whose index names the variable or array.
  const RefSlot ref = read_ref_slot(rt, frame, slot);
  if (type == 9) {
    push_value(rt, s, rt.stores.read_element(VarType::kVariant, ref.index), true);
  } else if (type >= 13 && type <= 22 && type != 21) {
    const VarType t = static_cast<VarType>(type - 13);
    const int64_t position = read_element_position(rt, t, ref.index);
    push_value(rt, s, rt.stores.read_element(t, position), t == VarType::kVariant);
  } else if (type == 29) {
    read_structure_parameter(rt, s, ref.index);
  } else {
    detach_text_views(rt);
    object_parameter_query(rt, s, type, ref.index);  // the member follows
  }
}

// User function calls: tags 13 and 27 (arguments in slots) and 15 and 28
// (variable arguments).
void user_function(Runtime& rt, EvalState& s, uint8_t tag) {
  CodeStream& c = rt.code;
  const uint8_t result_type = c.u8();
  // Result type 1 or any type above 9 returns after the type byte alone, pushing nothing.
  if (result_type != 0 && (result_type < 2 || result_type > 9)) return;
  int64_t entry = 0;
  if (tag == kTagCall || tag == kTagIndirectCall) {
    const int count = c.u8();
    // A direct call reads a 32-bit entry; an indirect call evaluates an expression for it.
    entry = tag == kTagCall ? c.i32() : eval_round(rt);
    write_arguments(rt, count);
  } else {
    c.u8();  // not examined
    entry = tag == kTagVarArgCall ? c.i32() : eval_round(rt);
    read_variable_arguments(rt);
  }
  Frames& f = rt.frames;
  const bool wants_string = result_type == 0;
  // The pending result of an outer function survives this call: the register
  // this call consumes is restored afterwards.
  std::string saved_text;
  // The string register is saved only when the result may be a string (type 0 or the Variant).
  if (wants_string || result_type == 9) saved_text = f.result_string;
  const double saved_number = f.result_number;
  call_routine(rt, entry);
  // A Variant result pushes whichever kind the routine left, and only that register is restored.
  if (wants_string || (result_type == 9 && f.result_is_string)) {
    s.push_string(f.result_string);
    f.result_string = std::move(saved_text);
  } else {
    s.push_number(f.result_number);
    f.result_number = saved_number;
  }
  // The continuation check runs only after calls whose arguments went into slots.
  if (tag != kTagVarArgCall && tag != kTagIndirectVarArgCall) continuation_check(rt);
}

}  // namespace

int64_t read_element_position(Runtime& rt, VarType type, int32_t number) {
  // A count byte of 0 is taken as 1 subscript.
  const int count = std::max<int>(rt.code.u8(), 1);
  double subscripts[8];
  std::vector<double> many;
  double* at = subscripts;
  // Up to 8 subscripts fit the stack array; more go into a vector of the exact count.
  if (count > 8) {
    many.resize(static_cast<size_t>(count));
    at = many.data();
  }
  // Each subscript is evaluated in stream order before the position is computed.
  for (int i = 0; i < count; ++i) at[i] = eval_number(rt);
  return rt.stores.element_index(type, number,
                                 std::span<const double>(at, static_cast<size_t>(count)));
}

void read_operand(Runtime& rt, EvalState& s, uint8_t tag) {
  switch (tag) {
    case kTagVariable:
      return global_variable(rt, s);
    case kTagLocal:
      return local_variable(rt, s);
    case kTagArrayElement:
      return array_element(rt, s);
    case kTagParameter:
      return parameter(rt, s);
    case kTagCall:
    case kTagIndirectCall:
    case kTagVarArgCall:
    case kTagIndirectVarArgCall:
      return user_function(rt, s, tag);
    case kTagLibraryCall:
      detach_text_views(rt);  // the library may write through an address
      return read_library_call_operand(rt, s);
    case kTagObjectMember:
    case kTagObjectArrayMember:
      detach_text_views(rt);
      return read_object_operand(rt, s, tag);
    default:
      // Any other tag is taken as a structure operand.
      return read_structure_operand(rt, s, tag);
  }
}

}  // namespace tailrun
