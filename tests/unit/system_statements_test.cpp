// The system statements against the real file system and environment, and
// the statements that have nothing to reach on this system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "builtin_test_support.hpp"

namespace tailrun {
namespace {

namespace fs = std::filesystem;
using testing::outcome_of;
using testing::run_program;

// Wraps the statements in a .code section that ends with end and returns outcome_of the run, so
// expected texts hold the printed lines or an "error: " message; args become the program's
// command-line entries, with the first one read back as arg(1).
std::string run_lines(const std::string& statements, std::vector<std::string> args = {}) {
  return outcome_of(run_program(".code\n" + statements + "\nend\n", std::move(args)));
}

// Binary mode and rdbuf copy the file byte for byte, so a zero byte (two.bin holds one) and any
// line ends stay as written.
std::string file_bytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs each test in a fresh folder of its own, made current.
class InTempFolder : public ::testing::Test {
 protected:
  // The folder named from std::rand and the test name becomes current, so every relative path a
  // test uses lands inside it.
  void SetUp() override {
    saved_ = fs::current_path();
    folder_ = fs::temp_directory_path() /
              ("tailrun-system-" + std::to_string(std::rand()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  // Goes back to the saved folder before remove_all, so the folder being removed is no longer the
  // current one.
  void TearDown() override {
    fs::current_path(saved_);
    fs::remove_all(folder_);
  }
  fs::path folder_;

 private:
  fs::path saved_;
};

using FileStatements = InTempFolder;

TEST_F(FileStatements, DirectoriesAreMadeEnteredAndRemoved) {
  // Trace: mkdir then direxists prints 1, chdir makes curdir() end in "d1", rmdir after chdir ".."
  // makes direxists print 0, and removing d1 again or making "" raises no error, as the final
  // print 1 shows.
  EXPECT_EQ(
      run_lines("mkdir \"d1\"\nprint direxists(\"d1\")\nchdir \"d1\"\n"
                "print right(curdir(), 2)\nchdir \"..\"\nrmdir \"d1\"\nprint direxists(\"d1\")\n"
                "rmdir \"d1\"\nmkdir \"\"\nprint 1"),
      "1\r\nd1\r\n0\r\n1");
  EXPECT_FALSE(fs::exists(folder_ / "d1"));
}

TEST_F(FileStatements, ChangingToAMissingDirectoryIsAnInputOutputError) {
  const std::string outcome = run_lines("chdir \"missing\"");
  // rfind at position 0 checks only the prefix, since the rest of the message is not fixed; the
  // next line checks that a failed chdir leaves the current folder as it was.
  EXPECT_EQ(outcome.rfind("error: I/O error ", 0), 0u) << outcome;
  EXPECT_EQ(fs::current_path(), folder_);
}

TEST_F(FileStatements, FilesAreRenamedMovedAndDeleted) {
  std::ofstream("a.txt") << "A";
  std::ofstream("b.txt") << "B";
  fs::create_directory("sub");
  // Trace: the rename onto b.txt leaves a.txt in place (1), the move into sub works (1), and b.txt
  // is deleted (0); deleting the folder "sub" or a missing name raises no error and leaves sub
  // standing (1).
  EXPECT_EQ(run_lines("rename \"a.txt\", \"b.txt\"\nprint fileexists(\"a.txt\")\n"
                      "rename \"a.txt\", \"sub/c.txt\"\nprint fileexists(\"sub/c.txt\")\n"
                      "delete \"b.txt\"\nprint fileexists(\"b.txt\")\ndelete \"sub\"\n"
                      "delete \"nothing\"\nprint direxists(\"sub\")"),
            "1\r\n1\r\n0\r\n1");
  EXPECT_EQ(file_bytes("sub/c.txt"), "A");  // a rename onto an existing file fails
}

TEST_F(FileStatements, ResourceBlocksAreSavedToFiles) {
  const auto run = run_program(
      ".resource \"hello\"\n.resource 1, 2, 0, 3\n.code\n"
      "saveres respos(0), \"one.bin\"\nsaveres respos(1), \"two.bin\"\n"
      "saveres 1000000, \"past.bin\"\nsaveres -4, \"before.bin\"\n"
      "saveres respos(0), \"one.bin\"\nend\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  EXPECT_EQ(file_bytes("one.bin"), "hello");
  // The length 4 is given because the zero byte would end a plain C string.
  EXPECT_EQ(file_bytes("two.bin"), std::string("\x01\x02\x00\x03", 4));
  EXPECT_TRUE(fs::exists("past.bin"));
  EXPECT_EQ(fs::file_size("past.bin"), 0u);
  EXPECT_EQ(fs::file_size("before.bin"), 0u);
}

TEST(SettingStatements, EnvironmentTextsSplitAtEqualsOrSpace) {
  // A name and value split at the first '=' (TR_ENV_B keeps "x=y z"), otherwise at a space
  // (TR_ENV_A is "B"); "TR_ENV_C" with neither gives an empty value, and "=TR_ENV_E" with an empty
  // name raises no error.
  EXPECT_EQ(run_lines("setenv \"TR_ENV_A B\"\nsetenv \"TR_ENV_B=x=y z\"\nsetenv \"TR_ENV_C\"\n"
                      "setenv \"TR_ENV_D=\"\nsetenv \"=TR_ENV_E\"\n"
                      "print environ(\"TR_ENV_A\")\nprint environ(\"TR_ENV_B\")\n"
                      "print len(environ(\"TR_ENV_C\"))"),
            "B\r\nx=y z\r\n0");
#ifndef _WIN32  // the C library's copy of the environment is the process's own only here
  EXPECT_EQ(std::getenv("TR_ENV_C"), nullptr);
  ASSERT_NE(std::getenv("TR_ENV_D"), nullptr);
  EXPECT_STREQ(std::getenv("TR_ENV_D"), "");
#endif
}

TEST(SettingStatements, DecimalSeparatorGovernsLaterConversions) {
  // After decimalsep ",", print, str and write use a comma and val reads "1,5" as 1.5 (times 2
  // gives 3); write ends its line with a bare "\n". An empty text and 300 leave the comma in
  // place, and 46.9 brings the point back.
  EXPECT_EQ(run_lines("decimalsep \",\"\nprint 1.5\nprint str(1.5)\nprint val(\"1,5\") * 2\n"
                      "write 0.25\ndecimalsep \"\"\nprint 0.5\ndecimalsep 300\nprint str(2.5)\n"
                      "decimalsep 46.9\nprint 1.5"),
            "1,500000000\r\n1,5\r\n3\r\n0,25\n0,500000000\r\n2,5\r\n1.500000000");
}

TEST(SettingStatements, CommandLineEntriesAreSetAndTheListGrows) {
  // With one argument, setarg 5 grows the list so argcount gives 5 and arg(3) is empty; setarg -1
  // is ignored and setarg 0 replaces arg(0) without changing the count.
  EXPECT_EQ(run_lines("setarg 5, \"five\"\nprint argcount()\nprint arg(5)\nprint len(arg(3))\n"
                      "print arg(1)\nsetarg -1, \"x\"\nsetarg 0, \"self\"\nprint arg(0)\n"
                      "print argcount()",
                      {"one"}),
            "5\r\nfive\r\n0\r\none\r\nself\r\n5");
  EXPECT_EQ(run_lines("setarg 1e10, \"x\""), "error: Invalid floating point operation");
}

TEST(TimedStatements, NegativeTimesWaitNothingAndPortsTakeTheirValues) {
  // Negative or tiny pauses, sounds with zero or negative durations and port writes all finish
  // without error; only the huge times on the next lines fail.
  EXPECT_EQ(run_lines("pause -1\npause 0.0004\nsound 440, -2\nsound 18, 0\nsound 0, 0.001\n"
                      "outportb 97, 3\noutportw 66, 1000\nprint 1"),
            "1");
  EXPECT_EQ(run_lines("sound 440, 1e12"), "error: Invalid floating point operation");
  EXPECT_EQ(run_lines("pause 1e10"), "error: Invalid floating point operation");
}

// lclose with no open printer channel, even twice, raises no error.
TEST(PrinterStatements, ClosingAClosedChannelDoesNothing) {
  EXPECT_EQ(run_lines("lclose\nlclose\nprint 1"), "1");
}

#ifndef _WIN32
TEST(HostStatements, WhatTheHostCannotDoIsAClearError) {
  struct Case {
    std::string statement;
    std::string outcome;
  };
  const Case cases[] = {
      {"lprint \"x\"", "error: Printing is not available on this system"},
      {"sendmsg 1, 2, 3, 4", "error: Window messages are not available on this system"},
      {"postmsg 1, 2, 3, 4", "error: Window messages are not available on this system"},
      {"removemsg 0, 18", "error: Window messages are not available on this system"},
      {"playsound \"ding.wav\", 1", "error: Playing sounds is not available on this system"},
      {"chdrive \"C:\"", "error: Drive letters are not available on this system"},
      {"playsound \"\", 0\ndoevents\nprint 1", "1"},
  };
  // Outside Windows each of these statements stops the program with its own message, while
  // playsound with an empty name and doevents go on to print 1.
  for (const Case& c : cases) EXPECT_EQ(run_lines(c.statement), c.outcome) << c.statement;
  // playres fails only where a resource is there to play: with no resource block, playres 5 runs
  // on and prints 2.
  EXPECT_EQ(outcome_of(run_program(".resource 1\n.code\nplayres 0, 1\nend\n")),
            "error: Playing sounds is not available on this system");
  EXPECT_EQ(outcome_of(run_program(".code\nplayres 5, 1\nprint 2\nend\n")), "2");
}
#endif

}  // namespace
}  // namespace tailrun
