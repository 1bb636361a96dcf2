// Functions that ask the system: clock, date and time texts, current
// directory, environment, file and directory existence, the directory search,
// and the regional settings behind the formatted number.
#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>

#include "builtin_test_support.hpp"
#include "eval/format/regional_settings.hpp"

namespace tailrun {
namespace {

namespace fs = std::filesystem;
using testing::outcome_of;
using testing::run_program;
using testing::value_of;

// On Windows the variable is set with _putenv_s, elsewhere with setenv and an overwrite flag of 1,
// so a value left by an earlier test run is replaced.
void set_environment(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value);
#else
  setenv(name, value, 1);
#endif
}

// A path as a string constant of the text form.
std::string quoted(const std::string& path) {
  // Each backslash and double quote gets a backslash in front, so the path C:\t\a becomes
  // "C:\\t\\a" and still reads back as the same text inside a program.
  std::string out = "\"";
  for (char c : path) {
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// Only the shapes are checked, since the clock moves: day and month in two digits each, then a
// four-digit year, and a 24-hour style time with seconds.
TEST(BuiltinSystem, ClockDateAndTimeTexts) {
  EXPECT_TRUE(std::regex_match(value_of("date()"), std::regex(R"(\d\d-\d\d-\d{4})")));
  EXPECT_TRUE(std::regex_match(value_of("time()"), std::regex(R"(\d\d:\d\d:\d\d)")));
  // Seconds from a millisecond tick count: two readings in a row barely differ.
  EXPECT_EQ(value_of("timer() - timer() <= 0 and timer() - timer() > -5"), "-1");
}

TEST(BuiltinSystem, CurrentDirectoryAndEnvironment) {
  // The program's directory is compared with the current directory of the test process itself.
  EXPECT_EQ(value_of("curdir()"), fs::current_path().string());
  // The variable is set before the program runs, so the program reads it; an unset name and an
  // empty name both give an empty text, which the appended "|" makes visible.
  set_environment("TAILRUN_TEST_VALUE", "some value");
  EXPECT_EQ(value_of("environ(\"TAILRUN_TEST_VALUE\")"), "some value");
  EXPECT_EQ(value_of("environ(\"TAILRUN_TEST_UNSET\") + \"|\""), "|");
  EXPECT_EQ(value_of("environ(\"\") + \"|\""), "|");
}

// A scratch folder with two files, a hidden file and a folder, written at a
// known time.
class DirectoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The folder name joins the fixture's address and the current time in seconds, so fixtures in
    // one run and in runs that follow each other pick different folders.
    root_ = fs::temp_directory_path() /
            ("tailrun_builtins_" + std::to_string(reinterpret_cast<uintptr_t>(this)) +
             std::to_string(std::time(nullptr)));
    fs::create_directories(root_ / "sub");
    write(root_ / "a.txt", "hello");
    write(root_ / "b.dat", "0123456789");
    // A dot name, which the search treats as hidden: mask 0 leaves it out and mask 2 finds it.
    write(root_ / ".hidden", "h");
  }
  // The whole tree goes even when a test has failed, so no folder is left behind.
  void TearDown() override { fs::remove_all(root_); }

  static void write(const fs::path& path, const std::string& bytes) {
    // Written in binary so the byte counts stay exact: b.dat has 10 bytes, which foundsize
    // reports.
    std::ofstream(path, std::ios::binary) << bytes;
  }

  // The path of `name` in the folder, as a string constant.
  std::string path(const std::string& name) const { return quoted((root_ / name).string()); }

  // Every name a search for `pattern` with `mask` finds, in sorted order.
  std::vector<std::string> found(const std::string& pattern, int mask) const {
    // The program prints the name from dirfirst, then each name from dirnext; jumpz leaves the
    // loop as soon as a search gives an empty text.
    const std::string source = ".code\n    declare str[0]\n    str[0] = dirfirst(" + pattern +
                               ", " + std::to_string(mask) +
                               ")\nagain:\n    jumpz len(str[0]) > 0, done\n    print str[0]\n"
                               "    str[0] = dirnext()\n    jump again\ndone:\n    end\n";
    const auto run = run_program(source);
    std::vector<std::string> names;
    std::string out = run.out;
    // Each print ends its line with CRLF, so splitting at each pair yields one name per line.
    for (size_t at = out.find("\r\n"); at != std::string::npos; at = out.find("\r\n")) {
      names.push_back(out.substr(0, at));
      out.erase(0, at + 2);
    }
    // Sorted so the comparison does not depend on the order in which the search returns names.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path root_;
};

TEST_F(DirectoryTest, ExistenceOfFilesAndDirectories) {
  // fileexists gives 0 for a folder and direxists gives 0 for a file, so each test only accepts
  // its own kind.
  const testing::ValueCase cases[] = {
      {"fileexists(" + path("a.txt") + ")", "1"}, {"fileexists(" + path("sub") + ")", "0"},
      {"fileexists(" + path("none") + ")", "0"},  {"fileexists(\"\")", "0"},
      {"direxists(" + path("sub") + ")", "1"},    {"direxists(" + path("a.txt") + ")", "0"},
      {"direxists(" + path("none") + ")", "0"},
  };
  // The expression is added to the failure message, so a failing case names itself.
  for (const auto& c : cases) EXPECT_EQ(value_of(c.expr), c.expected) << c.expr;
}

// Dot names are hidden as Wine shows them, and the Linux host alike.
TEST_F(DirectoryTest, SearchFiltersByTheAttributeMask) {
  using Names = std::vector<std::string>;
  // Mask 0 finds plain files only, mask 16 adds folders together with "." and "..", and mask 2
  // adds the hidden file.
  EXPECT_EQ(found(path("*"), 0), (Names{"a.txt", "b.dat"}));
  EXPECT_EQ(found(path("*.*"), 16), (Names{".", "..", "a.txt", "b.dat", "sub"}));
  EXPECT_EQ(found(path("*"), 2), (Names{".hidden", "a.txt", "b.dat"}));
  EXPECT_EQ(found(path("*.TXT"), 0), (Names{"a.txt"}));  // letters match without case
  EXPECT_EQ(found(path("?.dat"), 0), (Names{"b.dat"}));
  EXPECT_EQ(found(path("a.txt"), 0), (Names{"a.txt"}));
  // A pattern with no match and a folder that does not exist both end the search at once, with no
  // names and no error.
  EXPECT_EQ(found(path("*.none"), 255), Names{});
  EXPECT_EQ(found(path("missing/*"), 255), Names{});
}

#ifndef _WIN32
TEST_F(DirectoryTest, TheRecordKeepsTheLastMatch) {
  // 2006-07-04 21:05:10 UTC.
  const std::time_t stamp = 1152047110;
  // Both the access and the modification time are set to the stamp, with no nanoseconds.
  struct timespec times[2] = {{stamp, 0}, {stamp, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, (root_ / "b.dat").c_str(), times, 0), 0);
  const std::string source = ".code\n    print dirfirst(" + path("b.*") + R"(, 0)
    print foundname() + " " + foundshortname() + "|", stay
    print foundsize(), stay
    print " ", stay
    print foundattr(), stay
    print " " + founddate()
    print dirnext() + "|" + foundname()
    print dirnext() + "|" + foundname()
    print dirfirst("/no/such/folder/*", 0) + "|" + foundname()
    end
)";
  // The date prints month, day and year without leading zeros. After dirnext and a failed dirfirst
  // give empty texts, foundname still shows b.dat.
  EXPECT_EQ(run_program(source).out,
            "b.dat\r\nb.dat |10 32 7-4-2006\r\n|b.dat\r\n|b.dat\r\n|b.dat\r\n");

  // The time and the packed stamp are in local time.
  std::tm local{};
  // The expected time and stamp are computed from local time, as the program reads them.
  localtime_r(&stamp, &local);
  const std::string time_source = ".code\n    print dirfirst(" + path("b.dat") +
                                  ", 0)\n    print foundtime()\n"
                                  "    print foundstamp()\n    end\n";
  // The packed date holds years since 1980 from bit 9, the month in bits 5 to 8 and the day in the
  // low 5 bits; for 2006-07-04 that is 26<<9 | 7<<5 | 4 = 13540. The time holds hours from bit 11,
  // minutes from bit 5 and seconds halved, so 10 seconds is stored as 5.
  const unsigned date =
      ((local.tm_year + 1900 - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday;
  const unsigned time = (local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2);
  char minutes[8];
  // Minutes get two digits while the hour is printed as it is, for example 21:05.
  std::snprintf(minutes, sizeof minutes, "%02d", local.tm_min);
  // The date fills the high 16 bits and the time the low 16, and the whole is printed as a signed
  // 32-bit number.
  EXPECT_EQ(run_program(time_source).out,
            "b.dat\r\n" + std::to_string(local.tm_hour) + ":" + minutes + "\r\n" +
                std::to_string(static_cast<int32_t>(date << 16 | time)) + "\r\n");
}
#endif

TEST(BuiltinSystem, NoSearchYet) {
  // Before any search, the texts are empty and the numbers are 0.
  EXPECT_EQ(value_of("dirnext() + foundname() + foundshortname() + \"|\""), "|");
  EXPECT_EQ(value_of("foundsize() + foundattr() + foundstamp()"), "0");
  EXPECT_EQ(value_of("founddate()"), "1-1-1601");  // the file time 0
}

TEST(RegionalSettings, MissingSettingsTakeTheUsDefaults) {
  // Empty regional settings fall back to a comma, "$" and pattern 0 for both signs.
  const FormatSettings none = with_regional_settings(FormatSettings{}, os::RegionalSettings{});
  EXPECT_EQ(none.thousands_separator, ',');
  EXPECT_EQ(none.currency_symbol, "$");
  EXPECT_EQ(none.currency_positive_pattern, 0);
  EXPECT_EQ(none.currency_negative_pattern, 0);

  FormatSettings start;
  // The decimal separator set here is not taken from the regional settings, so it survives the
  // merge.
  start.decimal_separator = ';';
  // The fields are, in order, thousands separator, currency symbol, positive pattern and negative
  // pattern; the symbol's bytes are copied unchanged.
  const FormatSettings german = with_regional_settings(start, {".", "\xE2\x82\xAC", 3, 8});
  EXPECT_EQ(german.decimal_separator, ';');  // the runtime's own setting stays
  EXPECT_EQ(german.thousands_separator, '.');
  EXPECT_EQ(german.currency_symbol, "\xE2\x82\xAC");
  EXPECT_EQ(german.currency_positive_pattern, 3);
  EXPECT_EQ(german.currency_negative_pattern, 8);

  // Pattern values 4 and 16 are not taken over and fall back to 0.
  const FormatSettings odd = with_regional_settings(FormatSettings{}, {"", "", 4, 16});
  EXPECT_EQ(odd.currency_positive_pattern, 0);
  EXPECT_EQ(odd.currency_negative_pattern, 0);
}

#ifndef _WIN32
TEST(RegionalSettings, TheCLocaleDefinesNone) {
  // LC_ALL is copied before setenv, which may invalidate the pointer from getenv, and restored or
  // removed right after reading, so later tests see the environment as it was.
  const char* saved = std::getenv("LC_ALL");
  const std::string kept = saved ? saved : "";
  setenv("LC_ALL", "C", 1);
  const os::RegionalSettings c = os::regional_settings();
  if (saved)
    setenv("LC_ALL", kept.c_str(), 1);
  else
    unsetenv("LC_ALL");
  EXPECT_EQ(c.thousands_separator, "");
  EXPECT_EQ(c.currency_symbol, "");
  // A pattern the locale does not define comes back as -1.
  EXPECT_EQ(c.currency_positive_pattern, -1);
  EXPECT_EQ(c.currency_negative_pattern, -1);
}
#endif

}  // namespace
}  // namespace tailrun
