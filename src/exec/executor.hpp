// The statement executor: runs statements from the code stream's position
// until an EndTag, the end of a routine, or the end of the stream.
#pragma once

#include "runtime/runtime.hpp"

namespace tailrun {

// One activation. Errors are not caught here: they leave every activation up to
// the nearest catcher.
void run_statements(Runtime& rt);

}  // namespace tailrun
