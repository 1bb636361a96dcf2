// Every program under tests/programs, run in-process: its console output and
// exit code must match the files beside it (.out, .exit, .err), with decoded
// expression forms and with the plain reading alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "asm/assembler.hpp"
#include "program_runner.hpp"

namespace tailrun {
namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::vector<std::string> lines_of(const fs::path& path) {
  std::vector<std::string> lines;
  std::istringstream in(slurp(path));
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A new empty folder, current while the object lives: each program runs in
// one of its own, as the executables do.
class FreshFolder {
 public:
  FreshFolder() {
    static std::mt19937 random(std::random_device{}());
    folder_ = fs::temp_directory_path() / ("tailrun-program-" + std::to_string(random()));
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  ~FreshFolder() {
    fs::current_path(saved_);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }
  FreshFolder(const FreshFolder&) = delete;
  FreshFolder& operator=(const FreshFolder&) = delete;

 private:
  fs::path saved_ = fs::current_path();
  fs::path folder_;
};

// The programs every target runs, and those only this one can (they call the
// host's C library or Windows system libraries, or, in the 64-bit Windows
// test build, are refused library calls).
std::vector<fs::path> program_roots() {
  const fs::path tests = fs::path(TAILRUN_SOURCE_DIR) / "tests";
#if defined(_WIN64)
  return {tests / "programs", tests / "programs-win64"};
#elif defined(_WIN32)
  return {tests / "programs", tests / "programs-win32"};
#else
  return {tests / "programs", tests / "programs-host"};
#endif
}

TEST(Programs, RunInProcessAsTheirExpectedOutputSays) {
  int count = 0;
  for (const fs::path& root : program_roots()) {
    if (!fs::exists(root)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
      const fs::path source = entry.path();
      if (source.extension() != ".tasm") continue;
      fs::path base = source;
      base.replace_extension();
      // Programs that read standard input, or that start threads of their own
      // (marked by an .own-process file), run only as real executables.
      if (fs::exists(base.string() + ".in") || fs::exists(base.string() + ".own-process")) continue;
      ++count;
      SCOPED_TRACE(source.string());
      std::vector<std::string> args;
      if (fs::exists(base.string() + ".args")) args = lines_of(base.string() + ".args");
      // Once with decoded statements and expressions, once reading every token the plain way.
      for (const bool decoded : {true, false}) {
        SCOPED_TRACE(decoded ? "decoded forms" : "plain reading");
        const FreshFolder folder;
        const auto run = testing::run_image_bytes(tailasm::assemble(slurp(source), source.string()),
                                                  args, decoded);
        EXPECT_EQ(run.out, slurp(base.string() + ".out"));
        const int expected_code =
            fs::exists(base.string() + ".exit") ? std::stoi(slurp(base.string() + ".exit")) : 0;
        EXPECT_EQ(run.exit_code, expected_code) << run.err;
        if (fs::exists(base.string() + ".err")) {
          std::string err = slurp(base.string() + ".err");
          while (!err.empty() && (err.back() == '\n' || err.back() == '\r')) err.pop_back();
          EXPECT_NE(run.err.find(err), std::string::npos) << run.err;
        }
      }
    }
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace tailrun
