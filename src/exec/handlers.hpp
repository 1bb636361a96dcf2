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

}  // namespace tailrun
