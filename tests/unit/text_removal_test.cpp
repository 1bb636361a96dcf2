// The removal operator (a string minus a string) removes the leftmost
// occurrence again and again; its single pass must give exactly that.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "program_runner.hpp"

namespace tailrun {
namespace {

std::string remove_by_rescanning(std::string text, const std::string& part) {
  if (part.empty()) return text;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part))
    text.erase(at, part.size());
  return text;
}

std::string random_text(std::mt19937& gen, size_t max_length) {
  std::uniform_int_distribution<size_t> length(0, max_length);
  std::uniform_int_distribution<int> letter(0, 2);
  std::string text(length(gen), 'a');
  for (char& ch : text) ch = "aab"[letter(gen)];  // mostly a, so occurrences overlap
  return text;
}

TEST(TextRemoval, MatchesRemovingTheLeftmostOccurrenceAgainAndAgain) {
  std::mt19937 gen(7);
  std::string source = ".code\n";
  std::string expected;
  // Fixed cases where removals join into new occurrences, then random ones
  // over a small alphabet, where that happens often.
  std::vector<std::pair<std::string, std::string>> cases = {
      {"abcabc", "b"}, {"aaa", ""}, {"aabb", "ab"}, {"aaabbb", "ab"}, {"abababab", "aba"},
      {"aabaabaab", "aab"}, {"xyz", "xyz"}, {"", "a"}, {"abc", "abcd"}, {"aaaa", "aa"},
  };
  for (int i = 0; i < 300; ++i) cases.emplace_back(random_text(gen, 24), random_text(gen, 4));
  for (const auto& [text, part] : cases) {
    source += "print \"<\" + (\"" + text + "\" - \"" + part + "\") + \">\"\n";
    expected += "<" + remove_by_rescanning(text, part) + ">\r\n";
  }
  const auto run = testing::run_program(source + "end\n");
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, expected);
}

}  // namespace
}  // namespace tailrun
