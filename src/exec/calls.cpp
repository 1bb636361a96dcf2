// Routine calls, returns and routine ends.
#include "base/numeric.hpp"
#include "calls/frames.hpp"
#include "eval/evaluator.hpp"
#include "exec/call_arguments.hpp"
#include "exec/handlers.hpp"

namespace tailrun {

Flow stmt_call(Runtime& rt) {
  const int count = rt.code.u8();
  const int32_t entry = rt.code.i32();
  write_arguments(rt, count);
  call_routine(rt, entry);
  continuation_check(rt);
  return Flow::Next;
}

Flow stmt_call_computed(Runtime& rt) {
  const int count = rt.code.u8();
  const int32_t entry = eval_trunc(rt);
  write_arguments(rt, count);
  call_routine(rt, entry);
  return Flow::Next;
}

Flow stmt_call_varargs(Runtime& rt) {
  rt.code.u8();  // not examined
  const int32_t entry = rt.code.i32();
  read_variable_arguments(rt);
  // Every call grows the slot stores for the frame after it, so that a routine
  // entered at a new depth can pass arguments on.
  call_routine(rt, entry);
  return Flow::Next;
}

Flow stmt_call_varargs_computed(Runtime& rt) {
  rt.code.u8();  // not examined
  const int32_t entry = eval_trunc(rt);
  read_variable_arguments(rt);
  call_routine(rt, entry);
  return Flow::Next;
}

Flow stmt_return(Runtime& rt) {
  Frames& f = rt.frames;
  if (f.call_depth <= 0 || f.return_stack.empty()) return Flow::End;
  set_call_depth(f, f.call_depth - 1);
  rt.code.set_position(f.return_stack.back());
  f.return_stack.pop_back();
  return Flow::End;
}

Flow stmt_routine_end(Runtime& rt) {
  leave_frame(rt);
  return Flow::End;
}

Flow stmt_set_result(Runtime& rt) {
  Frames& f = rt.frames;
  double number = 0;
  if (evaluate(rt, number, rt.scratch_text) == ResultKind::String) {
    f.result_string = rt.scratch_text;
    f.result_is_string = true;
  } else {
    f.result_number = number;
    f.result_is_string = false;
  }
  return Flow::Next;
}

}  // namespace tailrun
