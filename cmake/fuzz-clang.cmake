# The fuzzing harness build (tests/fuzz): clang, native 64-bit, for libFuzzer.
set(CMAKE_C_COMPILER clang)
set(CMAKE_CXX_COMPILER clang++)
