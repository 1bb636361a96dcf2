// Reading the arguments of a call from the code stream into the frame stores:
// the side of the call protocol that evaluates expressions.
#pragma once

#include "runtime/runtime.hpp"

namespace tailrun {

// Reads `count` arguments from the code stream into the slots of the next frame.
void write_arguments(Runtime& rt, int count);

// Reads the items of a variable-argument call, up to their end byte 11, into
// the variable-argument arrays.
void read_variable_arguments(Runtime& rt);

}  // namespace tailrun
