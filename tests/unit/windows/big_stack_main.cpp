// The Windows unit-test binary's entry point: the tests run on a thread with
// the runtime's large stack (programs run in-process nest as deeply as in the
// runtime), while every other thread (the tests' own, and those the system
// starts for sockets, COM or windows) gets the small default stack. A large
// default for all of them would exhaust a 32-bit process's address space.
#include <gtest/gtest.h>
#include <windows.h>

namespace {

constexpr SIZE_T kTestStack = 256u << 20;

int test_arguments_count = 0;
char** test_arguments = nullptr;

DWORD WINAPI run_tests(void*) {
  ::testing::InitGoogleTest(&test_arguments_count, test_arguments);
  return static_cast<DWORD>(RUN_ALL_TESTS());
}

}  // namespace

int main(int argc, char** argv) {
  test_arguments_count = argc;
  test_arguments = argv;
  HANDLE thread = CreateThread(nullptr, kTestStack, run_tests, nullptr,
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) return 2;
  WaitForSingleObject(thread, INFINITE);
  DWORD code = 2;
  GetExitCodeThread(thread, &code);
  CloseHandle(thread);
  return static_cast<int>(code);
}
