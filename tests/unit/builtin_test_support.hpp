// Helpers for the built-in function tests: each case is a small program that
// prints one value, run in-process.
#pragma once

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "program_runner.hpp"

namespace tailrun::testing {

// One expression and the line that printing it gives (without the line end),
// or "error: <message>" when the program ends with that error.
struct ValueCase {
  std::string expr;
  std::string expected;
};

// What the program printed, without its last line end; for a program that
// ends with an error, "error: " and the error's message.
inline std::string outcome_of(const ProgramRun& run) {
  if (run.exit_code != 0) {
    std::string message = run.err;
    const std::string prefix = "Runtime error: ";
    if (message.rfind(prefix, 0) == 0) message.erase(0, prefix.size());
    while (!message.empty() && message.back() == '\n') message.pop_back();
    // The report ends with where in the image the error happened.
    message = std::regex_replace(message, std::regex(R"( \([^()]*position \d+\)$)"), "");
    return "error: " + message;
  }
  std::string out = run.out;
  if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
  return out;
}

// Prints `expr` after the statements in `setup`; `data` holds data-section lines.
inline std::string value_of(const std::string& expr, const std::string& setup = "",
                            const std::string& data = "", std::vector<std::string> args = {}) {
  const std::string source = ".data\n" + data + "\n.code\n" + setup + "\nprint " + expr + "\nend\n";
  return outcome_of(run_program(source, std::move(args)));
}

// Checks every case of a table, with the same setup and data for all.
inline void expect_values(const std::vector<ValueCase>& cases, const std::string& setup = "",
                          const std::string& data = "") {
  for (const ValueCase& c : cases) EXPECT_EQ(value_of(c.expr, setup, data), c.expected) << c.expr;
}

}  // namespace tailrun::testing
