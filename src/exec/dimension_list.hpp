// The dimension list of array declarations: per dimension a bound, a byte (9:
// an upper bound follows), then a byte (11 ends the list).
#pragma once

#include "runtime/runtime.hpp"
#include "store/array_shape.hpp"

namespace tailrun {

// Reads a dimension list at the code stream's position and gives its shape;
// more than 5 dimensions raise an error.
ArrayShape read_dimension_list(Runtime& rt);

}  // namespace tailrun
