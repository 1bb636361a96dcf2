// The object model's entry points, as the statement table, the declaration
// statements, the parameter statement and the expression evaluator call
// them. objects/ implements them; nothing else of the object model is seen
// from here.
#pragma once

#include <cstdint>

#include "exec/statements.hpp"
#include "store/array_shape.hpp"

namespace tailrun {

struct EvalState;

// Statement tags 8 (kind, object index, member) and 29 (kind, array number,
// subscripts, member): the member's own operands follow.
Flow stmt_object(Runtime& rt);
Flow stmt_object_element(Runtime& rt);

// Operand tags 8 and 29: the member's value is pushed.
void read_object_operand(Runtime& rt, EvalState& s, uint8_t tag);

// A parameter of type code `type` (not a plain value type) whose reference
// slot holds `index`: the member byte and its operands follow.
void object_parameter_statement(Runtime& rt, uint8_t type, int32_t index);
void object_parameter_query(Runtime& rt, EvalState& s, uint8_t type, int32_t index);

// The object index of the element of object array `number` of `kind` whose
// subscripts follow (a by-reference argument naming an element).
int32_t object_argument_element(Runtime& rt, uint8_t kind, int32_t number);

// Whether a single-object declaration of type code `type` carries an index.
bool declaration_has_index(uint8_t type);
// The declarations of kinds 30 to 86.
void declare_object(Runtime& rt, uint8_t kind, int32_t index);
void declare_object_array(Runtime& rt, uint8_t kind, int32_t number, const ArrayShape& shape);
void redim_object_array(Runtime& rt, uint8_t kind, int32_t number, const ArrayShape& shape);

}  // namespace tailrun
