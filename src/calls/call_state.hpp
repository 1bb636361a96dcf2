// The state the call protocol works on: the code stream it moves through, the
// position of the running statement, the procedure frames, and the entry it
// runs a routine's statements by. The runtime is made from this state and
// from every other subsystem's, a layer above.
#pragma once

#include <cstdint>

#include "calls/frame_stores.hpp"
#include "image/code_stream.hpp"

namespace tailrun {

struct CallState {
  CodeStream code;
  int64_t statement_start = 0;  // image position of the running statement
  Frames frames;
  // Runs statements from the code position until the routine ends: the
  // executor's entry, set by the runtime that holds this state.
  void (*run_body)(CallState&) = nullptr;
};

}  // namespace tailrun
