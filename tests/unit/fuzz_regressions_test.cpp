// Every image under tests/fuzz/regressions made the runtime crash, hang or
// reach outside its tables once. Each must now end normally: exit code 0, or
// 1 with the runtime's error report, the same with decoded forms as with
// the plain reading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "program_runner.hpp"

namespace tailrun {
namespace {

namespace fs = std::filesystem;

TEST(FuzzRegressions, EveryImageEndsNormally) {
  const fs::path root = fs::path(TAILRUN_SOURCE_DIR) / "tests" / "fuzz" / "regressions";
  int count = 0;
  for (const auto& entry : fs::directory_iterator(root)) {
    if (entry.path().extension() != ".img") continue;  // beside them: sources and notes
    ++count;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path(), std::ios::binary);
    const std::vector<uint8_t> image(std::istreambuf_iterator<char>(in), {});
    const auto run = testing::run_image_bytes(image);
    // The plain reading of every token ends the same way.
    const auto plain = testing::run_image_bytes(image, {}, false);
    EXPECT_EQ(run.out, plain.out);
    EXPECT_EQ(run.err, plain.err);
    EXPECT_EQ(run.exit_code, plain.exit_code);
    if (run.exit_code == 0) {
      EXPECT_EQ(run.err, "");
    } else {
      EXPECT_EQ(run.exit_code, 1);
      EXPECT_EQ(run.err.rfind("Runtime error: ", 0), 0u) << run.err;
    }
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace tailrun
