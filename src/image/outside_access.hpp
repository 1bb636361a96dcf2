// Every statement or function that reaches outside the process (files,
// directories, programs, the environment, libraries, raw memory by address,
// sockets, windows, the registry, the clipboard, sound, ports) calls
// require_outside_access first, naming what it does. Fuzz builds have a switch
// that turns all of them off at once, so a harness can run any image without
// touching the machine: the call then raises an error. The product has no such
// switch and the call compiles to nothing.
#pragma once

#include <string>

#include "base/error.hpp"
#include "runtime/runtime.hpp"

namespace tailrun {

inline void require_outside_access([[maybe_unused]] const Runtime& rt,
                                   [[maybe_unused]] const char* what) {
#ifdef TAILRUN_FUZZING
  if (rt.outside_access_off) raise(std::string("Outside access is off in this run: ") + what);
#endif
}

}  // namespace tailrun
