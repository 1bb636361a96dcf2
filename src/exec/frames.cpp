#include "exec/frames.hpp"

namespace tailrun {

void ensure_local_frames(Runtime&) {}

}  // namespace tailrun
