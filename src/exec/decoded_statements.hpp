// Running decoded statements (exec/statement_cache.hpp).
#pragma once

#include "exec/statement_cache.hpp"
#include "exec/statements.hpp"

namespace tailrun {

// Sets the function that runs form `d` once the executor has counted its
// step, with the stream continuing where the form says, and for statements
// that always go on to the next one, the function of what they do.
// `operands` are its operand runs.
void choose_functions(DecodedStatement& d, const ExprNode* const* operands);

}  // namespace tailrun
