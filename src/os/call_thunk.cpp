// The call thunk: pushes a list of 32-bit words, calls a native function and
// puts the machine back as it was. The same i386 code serves both targets;
// only the C symbol prefix differs.
#include <cstddef>

#include "os/native.hpp"

#if defined(__i386__)

#if defined(_WIN32)
#define TAILRUN_ASM_NAME(name) "_" #name
#else
#define TAILRUN_ASM_NAME(name) #name
#endif

namespace tailrun::os {

static_assert(offsetof(NativeResult, value) == 0 && offsetof(NativeResult, high) == 4 &&
                  offsetof(NativeResult, real) == 8 && offsetof(NativeResult, has_real) == 16,
              "the thunk writes these offsets");

extern "C" void tailrun_call_thunk(void* function, const uint32_t* words, int count,
                                   NativeResult* out);

// The frame: ebp, then ebx, esi, edi and the caller's x87 control word below
// it. The arguments are copied to a 16-byte aligned block at the stack top,
// the first word lowest. Whatever the callee does to the stack pointer
// (callee-pops or not), esp is rebuilt from ebp afterwards. st(0) is taken
// only when it holds a value, so the x87 stack stays balanced whether or not
// the function returned a floating-point number.
asm(R"(
    .text
    .globl )" TAILRUN_ASM_NAME(tailrun_call_thunk) R"(
)" TAILRUN_ASM_NAME(tailrun_call_thunk) R"(:
    pushl %ebp
    movl  %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    subl  $4, %esp
    fnstcw (%esp)
    movl  16(%ebp), %ecx
    leal  0(,%ecx,4), %eax
    subl  %eax, %esp
    andl  $-16, %esp
    movl  12(%ebp), %esi
    movl  %esp, %edi
    cld
    rep movsl
    call  *8(%ebp)
    movl  20(%ebp), %ecx
    movl  %eax, 0(%ecx)
    movl  %edx, 4(%ecx)
    movl  $0, 16(%ecx)
    fxam
    fnstsw %ax
    andw  $0x4500, %ax
    cmpw  $0x4100, %ax
    je    1f
    fstpl 8(%ecx)
    movl  $1, 16(%ecx)
1:
    fnclex
    fldcw -16(%ebp)
    leal  -12(%ebp), %esp
    popl  %edi
    popl  %esi
    popl  %ebx
    popl  %ebp
    ret
)");

NativeResult call_function(void* function, const uint32_t* words, int count) {
  NativeResult result;
  tailrun_call_thunk(function, words, count < 0 ? 0 : count, &result);
  return result;
}

}  // namespace tailrun::os

#else  // not i386: the analysis builds (fuzzing) are 64-bit and call no library

namespace tailrun::os {

NativeResult call_function(void*, const uint32_t*, int) { return {}; }

}  // namespace tailrun::os

#endif
