// Running decoded statements (exec/statement_cache.hpp).
#pragma once

#include "exec/statement_cache.hpp"
#include "exec/statements.hpp"

namespace tailrun {

// Runs a decoded statement whose step the executor has counted; the stream
// continues where the form says.
Flow run_decoded(Runtime& rt, const DecodedStatement& d);

}  // namespace tailrun
