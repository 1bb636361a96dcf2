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

ProgramRun run_image_bytes(const std::vector<uint8_t>& image, std::vector<std::string> args = {});
ProgramRun run_program(const std::string& source, std::vector<std::string> args = {});

}  // namespace tailrun::testing
