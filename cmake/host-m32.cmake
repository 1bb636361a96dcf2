# The Linux host build: 32-bit, like the Windows target, so both share semantics.
# Not position-independent, as the Windows product is not: on i386 that would
# hold a register for the global offset table in every function.
set(CMAKE_C_COMPILER gcc)
set(CMAKE_CXX_COMPILER g++)
set(CMAKE_C_FLAGS_INIT "-m32 -fno-pie")
set(CMAKE_CXX_FLAGS_INIT "-m32 -fno-pie")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-m32 -no-pie")
