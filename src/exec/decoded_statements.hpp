// Running decoded statements (exec/statement_cache.hpp).
#pragma once

#include "exec/statement_cache.hpp"
#include "exec/statements.hpp"

namespace tailrun {

// The function that runs form `d` once the executor has counted its step;
// the stream continues where the form says. `operands` are its operand runs.
DecodedFn decoded_fn(const DecodedStatement& d, const ExprNode* const* operands);

}  // namespace tailrun
