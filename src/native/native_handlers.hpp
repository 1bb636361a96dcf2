// The statements, expression operands and built-in functions of native
// interoperability, as the statement table, the evaluator and the built-in
// table call them.
#pragma once

#include <cstdint>

#include "eval/eval_state.hpp"
#include "exec/statements.hpp"

namespace tailrun {

// struct_tokens.cpp
Flow stmt_structure(Runtime& rt);               // tag 37: declaration, or a field assignment
Flow stmt_structure_element(Runtime& rt);       // tag 38: field of a structure array element
Flow stmt_copy_structure(Runtime& rt);          // tag 40: copy into a structure
Flow stmt_copy_structure_element(Runtime& rt);  // tag 41: copy into an element
// Operand tags 37 to 41: field, element field, size, address, element address.
void read_structure_operand(Runtime& rt, EvalState& s, uint8_t tag);
// A structure passed by reference, as an operand and as an assignment target;
// `index` is what the parameter's reference slot holds.
void read_structure_parameter(Runtime& rt, EvalState& s, int16_t index);
void assign_structure_parameter(Runtime& rt, int16_t index);
// The structure number of a structure array element passed by reference.
int32_t structure_argument_element(Runtime& rt, int16_t array);

// memory_tokens.cpp
Flow stmt_memory_copy(Runtime& rt);  // destination, source, count
Flow stmt_memory_fill(Runtime& rt);  // address, value, count
void fn_variable_address(Runtime& rt, EvalState& s);
void fn_text_at(Runtime& rt, EvalState& s);
void fn_memory_compare(Runtime& rt, EvalState& s);

// library_tokens.cpp
Flow stmt_library_call(Runtime& rt);        // no result
Flow stmt_library_value_call(Runtime& rt);  // a result, discarded
Flow stmt_forget_library(Runtime& rt);
void read_library_call_operand(Runtime& rt, EvalState& s);  // operand tag 17
void fn_library_handle(Runtime& rt, EvalState& s);

// callbacks.cpp
void fn_callback_address(Runtime& rt, EvalState& s);

}  // namespace tailrun
