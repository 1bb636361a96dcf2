// Start-up and shutdown of the runtime around the one run of the main program.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runtime/runtime.hpp"

namespace tailrun {

// Creates every store in its initial state and records the command line
// (item 0 the executable's path, then the arguments).
void start_runtime(Runtime& rt, std::vector<std::string> command_line);

// Takes the image into the code stream and walks its blocks. True when a main
// program is to be run.
bool load_image(Runtime& rt, std::vector<uint8_t> image);

// Runs the main program from the start of the code section.
void run_main_program(Runtime& rt);

// Releases what the runtime holds, in order. Called once, after the main program.
void shutdown_runtime(Runtime& rt);

// Loads and runs `image` (nothing when there is none), then shuts down. Returns
// the exit code; an error that escapes the main program is reported on the
// error sink (standard error by default) and gives exit code 1.
int run_image(Runtime& rt, std::optional<std::vector<uint8_t>> image);

// The whole life of the process: start-up, loading from the executable's own
// tail, the main program and shutdown. Returns the exit code; the main
// program's uncaught error is reported on standard error.
int run_process(int argc, char** argv);

}  // namespace tailrun
