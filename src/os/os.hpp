// The operating-system layer. Everything the runtime asks of the platform goes
// through these functions; os/win32/ and os/posix/ implement them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tailrun::os {

// Full path of the running executable.
std::string executable_path();

// Start-up and shutdown of the platform services the runtime holds for the
// whole process: sockets (version 1.1 on Windows), the console's code page.
void start_services();
void stop_services();

// Writes the bytes to the standard output handle in one call; a failing write
// raises "I/O error %d" with the system's error number.
void write_stdout(std::string_view bytes);

// Writes a line to standard error (used for the final error report).
void write_stderr(std::string_view bytes);

// Ends the process at once with the exit code; nothing else runs.
[[noreturn]] void exit_process(int code);

// Runs `body` on a machine stack large enough for deeply recursive programs and
// returns its result.
int run_on_large_stack(const std::function<int()>& body);

}  // namespace tailrun::os
