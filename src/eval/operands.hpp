// Operand tokens that read program state: variables, array elements, locals,
// parameters, routine calls, objects and structures.
#pragma once

#include <cstdint>

#include "eval/eval_state.hpp"

namespace tailrun {

// Reads the operands of token `tag` from the code stream and pushes its value.
void read_operand(Runtime& rt, EvalState& s, uint8_t tag);

}  // namespace tailrun
