// The actions of the statement rows, grouped by the file that implements them.
#pragma once

#include "exec/statements.hpp"

namespace tailrun {

// control_flow.cpp
Flow stmt_end_program(Runtime& rt);
Flow stmt_nop(Runtime& rt);
Flow stmt_jump_if_zero(Runtime& rt);
Flow stmt_jump(Runtime& rt);
Flow stmt_terminate(Runtime& rt);
Flow stmt_gosub(Runtime& rt);
Flow stmt_return_sub(Runtime& rt);
Flow stmt_select(Runtime& rt);
Flow stmt_case(Runtime& rt);
Flow stmt_end_select(Runtime& rt);

// console_print.cpp
Flow stmt_print(Runtime& rt);
Flow stmt_write(Runtime& rt);

// data_statements.cpp
Flow stmt_restore(Runtime& rt);

// calls.cpp
Flow stmt_call(Runtime& rt);
Flow stmt_call_computed(Runtime& rt);
Flow stmt_call_varargs(Runtime& rt);
Flow stmt_call_varargs_computed(Runtime& rt);
Flow stmt_return(Runtime& rt);
Flow stmt_routine_end(Runtime& rt);
Flow stmt_set_result(Runtime& rt);

// loops.cpp
Flow stmt_for(Runtime& rt);
Flow stmt_next(Runtime& rt);
Flow stmt_leave(Runtime& rt);

// assignments.cpp
Flow stmt_assign_global(Runtime& rt);
Flow stmt_assign_element(Runtime& rt);
Flow stmt_assign_local(Runtime& rt);
Flow stmt_assign_parameter(Runtime& rt);
Flow stmt_declare(Runtime& rt);
Flow stmt_redim(Runtime& rt);
Flow stmt_fill(Runtime& rt);
Flow stmt_set_aux_a(Runtime& rt);
Flow stmt_set_aux_b(Runtime& rt);

// array_sort.cpp
Flow stmt_sort(Runtime& rt);

}  // namespace tailrun
