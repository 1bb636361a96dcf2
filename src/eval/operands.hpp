// Operand tokens that read program state: variables, array elements, locals,
// parameters, routine calls, objects and structures.
#pragma once

#include <cstdint>

#include "eval/eval_state.hpp"
#include "store/var_type.hpp"

namespace tailrun {

// Reads the operands of token `tag` from the code stream and pushes its value.
void read_operand(Runtime& rt, EvalState& s, uint8_t tag);

// Reads the subscript list that follows (a count byte, then the subscripts)
// and gives the element's position in the store of array `number`.
int64_t read_element_position(Runtime& rt, VarType type, int32_t number);

}  // namespace tailrun
