// The record objects that library calls pass by address (argument kinds 68
// and 71). The object model keeps the records; this is all a call sees of it.
#pragma once

#include <cstdint>

#include "runtime/runtime.hpp"

namespace tailrun {

// The address of record `index` of kind 68 (16 bytes) or 71 (88 bytes); an
// index outside 0 to 50 raises an error.
void* record_argument_address(Runtime& rt, uint8_t kind, int32_t index);

}  // namespace tailrun
