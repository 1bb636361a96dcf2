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

// The executable reserves a large main stack at link time.
int run_on_large_stack(const std::function<int()>& body) { return body(); }

}  // namespace tailrun::os
