// Running decoded statements (exec/statement_cache.hpp).
#pragma once

#include "exec/statement_cache.hpp"
#include "exec/statements.hpp"

namespace tailrun {

// The function that runs form `d` once the executor has counted its step;
// the stream continues where the form says.
DecodedFn decoded_fn(const DecodedStatement& d);

}  // namespace tailrun
