// Procedure frames: the call depth, the return stack, the parameter slots, the
// local frames and the function-result registers.
#pragma once

#include "image/runtime.hpp"

namespace tailrun {

// Makes sure a local frame exists for every call depth from 1 to the current one.
void ensure_local_frames(Runtime& rt);

}  // namespace tailrun
