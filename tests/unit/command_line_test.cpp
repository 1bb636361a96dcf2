// Which program a command line starts, and how its arguments split.
#include "os/command_line.hpp"

#include <gtest/gtest.h>

#include <set>

namespace tailrun::os {
namespace {

// Each case checks which leading part of the line is taken as the program and how the line is
// rebuilt around it.
TEST(ProgramChoice, TheLongestExistingPrefixIsTheProgram) {
  const std::set<std::string> files = {"C:\\Program", "C:\\Program Files\\x\\y.exe",
                                       "C:\\Program Files\\x\\y.exe arg", "D:\\My Tools\\run",
                                       "C:\\Planted.exe"};
  const ProgramFileTest exists = [&](const std::string& path) -> std::optional<std::string> {
    if (files.count(path)) return path;
    if (files.count(path + ".exe")) return path + ".exe";
    return std::nullopt;
  };
  struct Case {
    std::string given, program, command_line;
  };
  // The longest prefix that ends at a space and exists is taken as the program. "C:\\Program" also
  // exists but is shorter. The program is quoted in the rebuilt line, and the rest follows
  // unchanged, double space included. In the second case the whole line is a file, so nothing
  // follows the quotes.
  const Case cases[] = {
      {"C:\\Program Files\\x\\y.exe -a b", "C:\\Program Files\\x\\y.exe",
       "\"C:\\Program Files\\x\\y.exe\" -a b"},
      {"C:\\Program Files\\x\\y.exe arg", "C:\\Program Files\\x\\y.exe arg",
       "\"C:\\Program Files\\x\\y.exe arg\""},
      {"C:\\Program Files\\x\\y.exe  arg2", "C:\\Program Files\\x\\y.exe",
       "\"C:\\Program Files\\x\\y.exe\"  arg2"},
      {"D:\\My Tools\\run now", "D:\\My Tools\\run", "\"D:\\My Tools\\run\" now"},
      // Without a program path with spaces the line passes as given, even
      // where the first word names a file.
      {"C:\\Planted file.txt", "", "C:\\Planted file.txt"},
      {"notepad file.txt", "", "notepad file.txt"},
      {"\"C:\\Program Files\\x\\y.exe\" -a", "", "\"C:\\Program Files\\x\\y.exe\" -a"},
      {"C:\\Program", "", "C:\\Program"},
      {"", "", ""},
  };
  // The given line is streamed on failure, so the failing case can be found.
  for (const Case& c : cases) {
    const ProgramCommand command = choose_program(c.given, exists);
    EXPECT_EQ(command.program, c.program) << c.given;
    EXPECT_EQ(command.command_line, c.command_line) << c.given;
  }
}

TEST(CommandLineSplit, QuotesAndBackslashesAsWindowsProgramsSeeThem) {
  struct Case {
    std::string line;
    std::vector<std::string> args;
  };
  // Backslashes count only before a quote. In "c\\\\\"", the two backslashes become one, and the
  // quote closes the argument, which gives c\. The text a\\b has no quote after it, so it keeps
  // both backslashes. A doubled quote inside quotes gives one literal quote. An empty line gives
  // no arguments.
  const Case cases[] = {
      {"prog a b", {"prog", "a", "b"}},
      {"  prog\t a   b  ", {"prog", "a", "b"}},
      {"\"my prog\" \"a b\" c", {"my prog", "a b", "c"}},
      {"C:\\dir\\prog.exe x", {"C:\\dir\\prog.exe", "x"}},
      {"\"C:\\dir\\\" x", {"C:\\dir\\", "x"}},  // the program takes backslashes as they are
      {"p a\\\\b \\\"q\\\" \"c\\\\\" d", {"p", "a\\\\b", "\"q\"", "c\\", "d"}},
      {"p \"a \"\"quoted\"\" word\"", {"p", "a \"quoted\" word"}},
      {"p \"\"", {"p", ""}},
      {"p a\"b c\"d", {"p", "ab cd"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(split_command_line(c.line), c.args) << c.line;
}

}  // namespace
}  // namespace tailrun::os
