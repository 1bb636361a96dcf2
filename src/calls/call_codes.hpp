// The byte the call protocol reads itself: right after a call, the marker of
// a block that runs when the call returns.
#pragma once

#include <cstdint>

namespace tailrun {

inline constexpr uint8_t kContinuationMarker = 33;

}  // namespace tailrun
