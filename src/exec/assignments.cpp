// Assignments, declarations, re-dimensions, array fill and sort, and the
// auxiliary value registers.
#include <algorithm>
#include <span>
#include <vector>

#include "base/error.hpp"
#include "base/numeric.hpp"
#include "calls/frames.hpp"
#include "eval/evaluator.hpp"
#include "eval/operands.hpp"
#include "exec/dimension_list.hpp"
#include "exec/handlers.hpp"
#include "exec/object_entry.hpp"
#include "native/native_handlers.hpp"
#include "store/array_shape.hpp"
#include "store/store_limits.hpp"
#include "store/var_stores.hpp"

namespace tailrun {

namespace {

// A string variable takes the expression's text by exchanging buffers: its
// old buffer is kept as the spare that the next string assignment evaluates
// into. An expression that starts with the variable itself and adds to it
// (s = s + x) is appended to it in place, so that a string grown in a loop
// is neither copied nor allocated again on every turn. Taking the spare out
// while evaluating keeps assignments inside called routines from sharing it.
void assign_string(Runtime& rt, VarStores& stores, int16_t index) {
  std::string text;
  text.swap(rt.spare_text);
  double number = 0;
  bool appended = false;
  // The text output, whatever the result kind.
  evaluate_append(rt, number, text, stores.strings.find(index), appended);
  check_variable_index(VarType::kString, index);
  std::string& variable = stores.strings.at(index);
  if (appended)
    variable += text;
  else
    variable.swap(text);
  rt.spare_text.swap(text);
}

// The declared-length operand of fixed strings.
double fixed_length(Runtime& rt, uint8_t type) { return type == 8 ? eval_number(rt) : 0; }

}  // namespace

Flow stmt_assign_global(Runtime& rt) {
  const uint8_t type = rt.code.u8();
  const int16_t index = rt.code.i16();
  if (type > 9) return Flow::Next;
  const VarType t = static_cast<VarType>(type);
  if (is_numeric(t)) {  // the number alone, without a Value
    const double number = eval_number(rt);
    check_variable_index(t, index);
    store_number(rt.stores.globals.numeric_store(t), t, variable_position(t, index), number);
    return Flow::Next;
  }
  if (t == VarType::kString) {
    assign_string(rt, rt.stores.globals, index);
    return Flow::Next;
  }
  rt.stores.write_variable(t, index, eval_value(rt));
  return Flow::Next;
}

Flow stmt_assign_element(Runtime& rt) {
  const uint8_t type = rt.code.u8();
  const int16_t number = rt.code.i16();
  if (type > 9) return Flow::Next;
  const VarType t = static_cast<VarType>(type);
  const int64_t position = read_element_position(rt, t, number);
  if (is_numeric(t)) {
    const double value = eval_number(rt);
    store_number(rt.stores.arrays.numeric_store(t), t, position, value);
    return Flow::Next;
  }
  rt.stores.write_element(t, position, eval_value(rt));
  return Flow::Next;
}

Flow stmt_assign_local(Runtime& rt) {
  const uint8_t type = rt.code.u8();
  const int16_t index = rt.code.i16();
  if (type > 8) return Flow::Next;  // locals have no Variants: no expression follows
  const VarType t = static_cast<VarType>(type);
  check_variable_index(t, index);
  if (is_numeric(t)) {
    const double number = eval_number(rt);
    store_number(current_locals(rt).numeric_store(t), t, variable_position(t, index), number);
    return Flow::Next;
  }
  if (t == VarType::kString) {
    assign_string(rt, current_locals(rt), index);
    return Flow::Next;
  }
  write_variable(current_locals(rt), t, index, eval_value(rt));
  return Flow::Next;
}

Flow stmt_assign_parameter(Runtime& rt) {
  const uint8_t type = rt.code.u8();
  const int slot = rt.code.u8();
  const int32_t frame = rt.frames.call_depth;
  switch (type) {
    case 0:
      write_string_slot(rt, frame, slot, eval_text(rt));
      return Flow::Next;
    case 1:
      write_number_slot(rt, frame, slot, eval_trunc(rt) & 255);
      return Flow::Next;
    case 4:
      write_number_slot(rt, frame, slot, eval_trunc(rt) & 65535);
      return Flow::Next;
    case 2:
      write_number_slot(rt, frame, slot, static_cast<int16_t>(eval_trunc(rt)));
      return Flow::Next;
    case 3:
    case 5:
      write_number_slot(rt, frame, slot, eval_trunc(rt));
      return Flow::Next;
    case 6:
    case 7:
      write_number_slot(rt, frame, slot, eval_number(rt));
      return Flow::Next;
    default:
      break;
  }
  const RefSlot ref = read_ref_slot(rt, frame, slot);
  if (type == 9) {
    rt.stores.write_element(VarType::kVariant, ref.index, eval_value(rt));
  } else if (type >= 13 && type <= 22) {
    const VarType t = static_cast<VarType>(type - 13);
    const int64_t position = read_element_position(rt, t, ref.index);
    rt.stores.write_element(t, position, eval_value(rt));
  } else if (type == 29) {
    assign_structure_parameter(rt, ref.index);
  } else {
    object_parameter_statement(rt, type, ref.index);  // the member and its operands follow
  }
  return Flow::Next;
}

Flow stmt_declare(Runtime& rt) {
  CodeStream& c = rt.code;
  const uint8_t scope = c.u8();
  const uint8_t form = c.u8();
  if (form == 1) {
    const uint8_t type = c.u8();
    if (!declaration_has_index(type)) return Flow::Next;
    const int16_t index = c.i16();
    if (type > 9) {
      declare_object(rt, type, index);
      return Flow::Next;
    }
    const VarType t = static_cast<VarType>(type);
    const double length = fixed_length(rt, type);
    if (rt.frames.call_depth > 0 && scope == 0 && t != VarType::kVariant) {
      check_variable_index(t, index);
      declare_local(current_locals(rt), t, index, length);
    } else {
      rt.stores.declare_scalar(t, index, scope, length);
    }
  } else if (form == 3) {
    const ArrayShape shape = read_dimension_list(rt);
    const uint8_t type = c.u8();
    const int16_t number = c.i16();
    if (type > 9) {
      declare_object_array(rt, type, number, shape);
      return Flow::Next;
    }
    const double length = fixed_length(rt, type);
    rt.stores.declare_array(static_cast<VarType>(type), number, shape, length);
  }
  return Flow::Next;
}

Flow stmt_redim(Runtime& rt) {
  CodeStream& c = rt.code;
  const ArrayShape shape = read_dimension_list(rt);
  const bool preserve = c.u8() != 11;
  const uint8_t type = c.u8();
  const int16_t number = c.i16();
  if (type > 9) {
    redim_object_array(rt, type, number, shape);
    return Flow::Next;
  }
  const double length = fixed_length(rt, type);
  rt.stores.redim_array(static_cast<VarType>(type), number, shape, preserve, length);
  return Flow::Next;
}

Flow stmt_fill(Runtime& rt) {
  CodeStream& c = rt.code;
  const uint8_t type = c.u8();
  const int16_t number = c.i16();
  if (type > 7) return Flow::Next;  // fixed strings and Variants are not filled
  const VarType t = static_cast<VarType>(type);
  const int64_t base = rt.stores.descriptor(t, number).base;
  const int64_t step = t == VarType::kString ? 1 : element_size(t);
  for (int64_t k = 0; c.u8() != 11 && !c.at_end(); ++k)
    rt.stores.write_element(t, base + k * step, eval_value(rt));
  return Flow::Next;
}

namespace {

// A string result replaces the register's text, a number its number; the one
// flag records the kind of whichever register was set last.
Flow set_aux(Runtime& rt, int which) {
  Value v = eval_value(rt);
  rt.aux_is_string = v.is_string;
  if (v.is_string)
    rt.aux_text[which] = std::move(v.text);
  else
    rt.aux_number[which] = v.number;
  return Flow::Next;
}

}  // namespace

Flow stmt_set_aux_a(Runtime& rt) { return set_aux(rt, 0); }
Flow stmt_set_aux_b(Runtime& rt) { return set_aux(rt, 1); }

}  // namespace tailrun
