// Runs programs in-process for tests: assembles the text form, runs the image
// in a fresh runtime and captures what it writes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tailrun::testing {

struct ProgramRun {
  std::string out;  // console output
  std::string err;  // the final error report
  int exit_code = 0;
};

// `decoded_expressions` false reads every expression token the plain way.
ProgramRun run_image_bytes(const std::vector<uint8_t>& image, std::vector<std::string> args = {},
                           bool decoded_expressions = true);
ProgramRun run_program(const std::string& source, std::vector<std::string> args = {},
                       bool decoded_expressions = true);

}  // namespace tailrun::testing
