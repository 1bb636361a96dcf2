// The text form and the image bytes: every program in the repository, and
// random images, come back byte for byte through the disassembler.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "asm/assembler.hpp"
#include "asm/disassembler.hpp"

namespace tailasm {
namespace {

std::string read_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Checks the image, not the source: the listing must reassemble to the very same bytes, including
// any byte the disassembler has no statement form for.
void expect_round_trip(const std::vector<uint8_t>& image, const std::string& what) {
  const std::string text = disassemble(image);
  std::vector<uint8_t> again;
  try {
    again = assemble(text);
  } catch (const AsmError& e) {
    // FAIL() returns from this helper only, so the comparison below is skipped but the caller goes
    // on with the next program.
    FAIL() << what << ": the listing does not assemble, line " << e.line << ": " << e.what() << "\n" << text;
  }
  EXPECT_EQ(again, image) << what << "\n" << text;
}

// Directories missing from the checkout are skipped, and the count check makes the test fail
// rather than pass when no program was found at all, for instance under a wrong
// TAILRUN_SOURCE_DIR.
TEST(AsmRoundTrip, EveryProgramInTheRepository) {
  int count = 0;
  for (const char* dir :
       {"examples", "tests/programs", "tests/programs-host", "tests/programs-win32", "bench"}) {
    const std::filesystem::path root = std::filesystem::path(TAILRUN_SOURCE_DIR) / dir;
    if (!std::filesystem::exists(root)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.path().extension() != ".tasm") continue;
      ++count;
      expect_round_trip(assemble(read_text(entry.path()), entry.path().string()), entry.path().string());
    }
  }
  EXPECT_GT(count, 0);
}

TEST(AsmRoundTrip, RandomImagesComeBackExactly) {
  // The fixed seed yields the same 400 images on every run, so a failing image can be reproduced
  // by its number.
  std::mt19937 random(20261212);
  const std::vector<uint8_t> header = assemble(".resource 1, 2\n.data\nstring \"ab\"\n.code\n");
  for (int i = 0; i < 400; ++i) {
    // When i is a multiple of 4 (0, 4, 8, ...) the image starts empty, with no header at all; the
    // other three in four start after a resource and a data string.
    std::vector<uint8_t> image = i % 4 ? header : std::vector<uint8_t>{};
    const int n = static_cast<int>(random() % 64);
    for (int k = 0; k < n; ++k) {
      // Favour the bytes that matter: tags, end markers, small numbers.
      static const uint8_t common[] = {0, 1, 2, 3, 4, 5, 6, 7, 11, 17, 34, 42, 54, 55, 59, 60};
      // Two times in three the byte comes from the table, otherwise any value 0 to 255; n ranges 0
      // to 63, so images are short and may end mid-statement.
      image.push_back(random() % 3 ? common[random() % sizeof common] : static_cast<uint8_t>(random()));
    }
    expect_round_trip(image, "random image " + std::to_string(i));
  }
}

TEST(Assembler, ExpressionsBecomePostfixTokens) {
  // 7 - 2 * 3: constants, then multiplication (56), then subtraction (55).
  const auto image = assemble(".code\nprint 7 - 2 * 3, stay\n");
  const std::vector<uint8_t> code(image.begin() + 5, image.end());
  // Each constant is 2, 3 and its four value bytes, with no end tag of its own, and both operators
  // come after all three constants.
  const std::vector<uint8_t> expected = {0, 2, 2, 3, 7, 0, 0, 0, 2, 3, 2, 0, 0, 0, 2, 3, 3, 0, 0, 0,
                                         56, 55, 11, 11};
  EXPECT_EQ(code, expected);
}

TEST(Assembler, LabelsGiveRelativeDistancesFromAfterTheField) {
  const auto image = assemble(".code\ntop:\njump top\njump next\nnext:\n");
  // jump top: 0 5 rel; after the field is position 5 + 6 = 11; top is 5.
  EXPECT_EQ(image[7], static_cast<uint8_t>(-6));
  // The second jump's field starts at 13 and ends at 17, where next lies, so its distance is 0.
  EXPECT_EQ(image[13], 0);
}

TEST(Assembler, ErrorsNameLineAndColumn) {
  struct Case {
    const char* source;
    int line, column;
    const char* message;
  } cases[] = {
      {".code\nprint\n", 2, 6, "expected a value"},
      {".code\n  frobnicate 1\n", 2, 3, "unknown statement 'frobnicate'"},
      {".code\njump nowhere\n", 2, 6, "unknown label 'nowhere'"},
      {".code\nprint \"abc\n", 2, 7, "unterminated string"},
      {".code\nprint 300:byte\n", 2, 7, "out of range"},
  };
  for (const Case& c : cases) {
    try {
      assemble(c.source);
      ADD_FAILURE() << c.source << " assembled";
    } catch (const AsmError& e) {
      // Lines and columns count from 1: column 6 is just after "print", and column 3 is where
      // "frobnicate" starts after two spaces.
      EXPECT_EQ(e.line, c.line) << c.source;
      EXPECT_EQ(e.column, c.column) << c.source;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace tailasm
