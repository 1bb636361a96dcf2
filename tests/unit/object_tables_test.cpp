// The kind and member tables: every kind that is built answers every member
// side its table lists, with operand forms the tools know.
#include <gtest/gtest.h>

#include <string>

#include "objects/kinds.hpp"

namespace tailrun {
namespace {

bool known_forms(std::string_view forms) {
  if (forms == "*" || forms == kNoSide) return true;
  return forms.find_first_not_of("nftxilSsAFporg") == std::string_view::npos;
}

TEST(ObjectTables, BuiltKindsAnswerEveryMemberTheirTablesList) {
  int built = 0;
  for (int code = 0; code < 256; ++code) {
    const KindInfo* kind = find_kind(static_cast<uint8_t>(code));
    if (kind == nullptr) continue;
    SCOPED_TRACE(std::string(kind->name));
    EXPECT_EQ(find_kind(kind->name), kind);
    EXPECT_GE(code, kFirstKind);
    EXPECT_LE(code, kLastKind);
    if (kind->availability == Availability::Later) continue;
    ASSERT_NE(kind->members, nullptr);
    if (kind->availability != Availability::Built) continue;
    ++built;
    for (const MemberInfo& row : kind->members->rows) {
      SCOPED_TRACE(std::string(row.name));
      EXPECT_EQ(kind->members->find(row.code), &row);
      EXPECT_EQ(kind->members->find(row.name), &row);
      EXPECT_TRUE(known_forms(row.statement));
      EXPECT_TRUE(known_forms(row.query));
      EXPECT_NE(row.query, "*");  // queries have no irregular layouts
      // A side that does not exist has no action; one that exists may still
      // be unbuilt (it then raises "Not implemented yet").
      EXPECT_TRUE(row.statement != kNoSide || row.run == nullptr);
      EXPECT_TRUE(row.query != kNoSide || row.answer == nullptr);
    }
  }
  EXPECT_GE(built, 5);  // streams, string lists and the two records at least
}

TEST(ObjectTables, FinishedKindsAnswerEverySide) {
  for (const char* name : {"Font", "FileStream", "MemoryStream", "Rect", "NotifyIconData",
                           "Registry", "StringList", "Clipboard"}) {
    const KindInfo* kind = find_kind(name);
    ASSERT_NE(kind, nullptr) << name;
    ASSERT_NE(kind->members, nullptr) << name;
    for (const MemberInfo& row : kind->members->rows) {
      SCOPED_TRACE(std::string(name) + "." + std::string(row.name));
      EXPECT_EQ(row.statement == kNoSide, row.run == nullptr);
      EXPECT_EQ(row.query == kNoSide, row.answer == nullptr);
    }
  }
}

// The drawing kinds are whole on Windows; elsewhere they have their tables
// (for the tools) and no actions, and say that they need Windows.
TEST(ObjectTables, DrawingKindsAnswerEverySideOnWindows) {
  for (const char* name : {"Canvas", "Image", "Bitmap", "ImageList", "Printer"}) {
    const KindInfo* kind = find_kind(name);
    ASSERT_NE(kind, nullptr) << name;
    ASSERT_NE(kind->members, nullptr) << name;
#if defined(_WIN32)
    EXPECT_EQ(kind->availability, Availability::Built) << name;
#else
    EXPECT_EQ(kind->availability, Availability::NeedsWindows) << name;
#endif
    for (const MemberInfo& row : kind->members->rows) {
      SCOPED_TRACE(std::string(name) + "." + std::string(row.name));
#if defined(_WIN32)
      EXPECT_EQ(row.statement == kNoSide, row.run == nullptr);
      EXPECT_EQ(row.query == kNoSide, row.answer == nullptr);
#else
      EXPECT_EQ(row.run, nullptr);
      EXPECT_EQ(row.answer, nullptr);
#endif
    }
  }
}

TEST(ObjectTables, CodesWithoutObjectsHaveNoRow) {
  for (int code : {0, 29, 55, 65, 67, 77, 81, 82, 87, 255})
    EXPECT_EQ(find_kind(static_cast<uint8_t>(code)), nullptr) << code;
  EXPECT_EQ(find_kind("Nothing"), nullptr);
}

}  // namespace
}  // namespace tailrun
