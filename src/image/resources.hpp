// The program's resources: their positions in the image and their bytes.
#pragma once

#include <cstdint>

#include "runtime/runtime.hpp"

namespace tailrun {

// Copies the resource whose length field is at `position` into the scratch
// stream and returns it, positioned at 0. The code stream position is kept.
CodeStream& read_resource_at(Runtime& rt, int64_t position);

// The position of resource k, or 0 when k is not a resource number.
int32_t resource_position(const Runtime& rt, double k);

}  // namespace tailrun
