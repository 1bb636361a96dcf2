// The Windows unit-test binary's entry point: the tests run on a thread with
// the runtime's large stack (programs run in-process nest as deeply as in the
// runtime), while every other thread (the tests' own, and those the system
// starts for sockets, COM or windows) gets the small default stack.
#include <gtest/gtest.h>

#include "os/os.hpp"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return tailrun::os::run_on_large_stack([] { return RUN_ALL_TESTS(); });
}
