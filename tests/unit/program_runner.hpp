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

// Runs a runaway recursion decoded and plain: both must stop with the stack
// overflow error at the same statement, with the same exit code.
void expect_same_stack_overflow(const std::string& source);

}  // namespace tailrun::testing
