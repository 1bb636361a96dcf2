#include "exec/decoded_statements.hpp"

#include "exec/frames.hpp"
#include "exec/handlers.hpp"
#include "store/convert.hpp"
#include "store/element_position.hpp"
#include "store/var_stores.hpp"

namespace tailrun {

namespace {

// As the plain assignment: the value first, then the store it goes to.
void assign_variable(Runtime& rt, const DecodedStatement& d, bool local) {
  const double v = rt.expressions.pure_value(rt, d.value);
  const VarType t = static_cast<VarType>(d.type);
  VarStores& stores = local ? current_locals(rt) : rt.stores.globals;
  store_number(stores.numeric_store(t), t, d.position, v);
}

// Subscripts, the element's place (which raises for a bad array or
// subscript), then the value.
void assign_element(Runtime& rt, const DecodedStatement& d) {
  double at[8];
  for (int i = 0; i < d.count; ++i)
    at[i] = rt.expressions.pure_value(rt, rt.statements.operand_run(d, i));
  const VarType t = static_cast<VarType>(d.type);
  const int64_t position = numeric_element_position(rt.stores, t, d.number, at, d.count);
  const double v = rt.expressions.pure_value(rt, d.value);
  store_number(rt.stores.arrays.numeric_store(t), t, position, v);
}

// The arguments into the next frame's slots, then the call from where the
// arguments end.
void call(Runtime& rt, const DecodedStatement& d) {
  const int32_t next = rt.frames.call_depth + 1;
  for (int k = 0; k < d.count; ++k)
    write_number_slot(rt, next, k, rt.expressions.pure_value(rt, rt.statements.operand_run(d, k)));
  rt.code.set_position(d.next);
  call_routine(rt, d.position);
}

}  // namespace

Flow run_decoded(Runtime& rt, const DecodedStatement& d) {
  CodeStream& c = rt.code;
  switch (d.kind) {
    case DecodedKind::AssignGlobal:
      assign_variable(rt, d, false);
      break;
    case DecodedKind::AssignLocal:
      assign_variable(rt, d, true);
      break;
    case DecodedKind::AssignElement:
      assign_element(rt, d);
      break;
    case DecodedKind::JumpIfZero:
      c.set_position(rt.expressions.pure_value(rt, d.value) == 0 ? d.target : d.next);
      return Flow::Next;
    case DecodedKind::Jump:
      c.set_position(d.target);
      return Flow::Next;
    case DecodedKind::Next:
      c.set_position(repeat_loop(rt) ? d.target : d.next);
      return Flow::Next;
    case DecodedKind::Call:
      call(rt, d);
      break;
    case DecodedKind::Result:
      rt.frames.result_number = rt.expressions.pure_value(rt, d.value);
      rt.frames.result_is_string = false;
      break;
    case DecodedKind::RoutineEnd:
      c.set_position(d.next);
      leave_frame(rt);
      return Flow::End;
  }
  c.set_position(d.next);
  return Flow::Next;
}

}  // namespace tailrun
