// The calling convention of the interpreter's own hot function pointers
// (compiled expression nodes, decoded statements). On 32-bit x86 the default
// convention passes every argument on the stack and returns doubles in the
// x87 unit, which costs a round trip through memory on every call; these
// functions are only ever called through our own pointers, so they take
// their arguments in registers and return doubles in SSE registers there.
#pragma once

#if defined(__i386__)
#define TAILRUN_REGCALL __attribute__((regparm(3), sseregparm))
#else
#define TAILRUN_REGCALL
#endif
