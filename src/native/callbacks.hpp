// Native callbacks: seven trampolines, one per argument count 0 to 6, that a
// program hands to a library. A call of trampoline N runs every subroutine
// registered for N, in order, through the call protocol, with the N native
// arguments in the numeric parameter slots, and returns the numeric function
// result, truncated to 32 bits. The trampolines use the platform's library
// convention: stdcall on Windows, cdecl on the Linux host.
//
// No error leaves a trampoline: an error in a subroutine stops the remaining
// ones and is kept, and the library call that was running raises it once the
// library returns.
#pragma once

#include <cstdint>

#include "runtime/runtime.hpp"

namespace tailrun {

// The address of trampoline n (0 to 6).
uintptr_t trampoline_address(int n);

// Registers the subroutine at `entry` for trampoline n (once: a routine
// registered already stays where it is) and makes this runtime
// the one the trampolines run. False for n above 6: nothing is registered.
bool register_callback(Runtime& rt, int32_t entry, int n);

// Raises the error a callback kept, if any, and forgets it.
void raise_callback_error(Runtime& rt);

// The runtime is going away: the trampolines no longer reach it.
void detach_callbacks(const Native& native);

}  // namespace tailrun
