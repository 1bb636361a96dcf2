#include <windows.h>
#include <winsock.h>

#include "base/error.hpp"
#include "os/os.hpp"

namespace tailrun::os {

std::string executable_path() {
  char buffer[MAX_PATH + 1];
  DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  return std::string(buffer, n);
}

void start_services() {
  SetFileApisToOEM();
  FlushConsoleInputBuffer(GetStdHandle(STD_INPUT_HANDLE));  // no key is pending at start
  WSADATA data;
  WSAStartup(MAKEWORD(1, 1), &data);  // failure is ignored: socket calls then fail on their own
}

void stop_services() { WSACleanup(); }

static bool write_all(HANDLE handle, std::string_view bytes) {
  DWORD written = 0;
  if (bytes.empty()) return true;
  return WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
         written == bytes.size();
}

void write_stdout(std::string_view bytes) {
  if (!write_all(GetStdHandle(STD_OUTPUT_HANDLE), bytes)) raise_io_error(int(GetLastError()));
}

void write_stderr(std::string_view bytes) { write_all(GetStdHandle(STD_ERROR_HANDLE), bytes); }

void exit_process(int code) { ExitProcess(static_cast<UINT>(code)); }

// The program runs on a thread of its own with a large stack reservation. The
// executable keeps the small default, which every other thread of the process
// (those the system starts for sockets, COM, windows and library callbacks)
// also reserves: a large default would soon exhaust a 32-bit address space.
namespace {

struct LargeStackCall {
  const std::function<int()>* body;
  int result;
};

DWORD WINAPI run_large_stack_call(void* p) {
  auto* call = static_cast<LargeStackCall*>(p);
  call->result = (*call->body)();
  return 0;
}

}  // namespace

int run_on_large_stack(const std::function<int()>& body) {
  LargeStackCall call{&body, 1};
  HANDLE thread = CreateThread(nullptr, SIZE_T{256} << 20, run_large_stack_call, &call,
                               STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == nullptr) return body();
  WaitForSingleObject(thread, INFINITE);
  CloseHandle(thread);
  return call.result;
}

}  // namespace tailrun::os
