// The clipboard members on a clipboard kept in memory: the whole text, and
// the limited text with its limit kept between 1 and 32768.
#include <gtest/gtest.h>

#include <string>

#include "asm/assembler.hpp"
#include "objects/member_tables.hpp"
#include "objects/object_model.hpp"
#include "os/registry.hpp"

namespace tailrun {
namespace {

// MemoryClipboard keeps one string, and set_text cuts it at the first NUL. When there is no NUL,
// find gives npos and substr keeps the whole text. Format 1 is the only format it reports, and
// only while the text is not empty. Handles are always 0, and set_handle does nothing.
class MemoryClipboard final : public os::Clipboard {
 public:
  void open() override { ++opens; }
  void close() override { --opens; }
  void clear() override { text_.clear(); }
  void set_text(const std::string& text) override { text_ = text.substr(0, text.find('\0')); }
  std::string text() override { return text_; }
  bool has_format(uint32_t format) override { return format == 1 && !text_.empty(); }
  uint32_t handle_of(uint32_t) override { return 0; }
  void set_handle(uint32_t, uint32_t) override {}
  int32_t format_count() override { return text_.empty() ? 0 : 1; }
  uint32_t format_at(int32_t i) override { return i == 0 && !text_.empty() ? 1 : 0; }
  // This counts open calls minus close calls, so a balanced pair leaves it at 0.
  int opens = 0;

 private:
  std::string text_;
};

class ClipboardMembers : public ::testing::Test {
 protected:
  // The runtime's object table points at this clipboard, so every member reached through
  // Clipboard[0] works on the text kept in memory.
  ClipboardMembers() { objects_of(rt).clipboard = &clipboard; }

  // The member call is assembled as a statement and the code position is set to offset 10. The
  // member's row is then run directly. The row is used without a check, so the member name must be
  // in kClipboardMembers.
  void run(const std::string& member, const std::string& operands) {
    at(".code\n    Clipboard[0]." + member + " " + operands + "\n", 10);
    const MemberInfo* row = kClipboardMembers.find(member);
    row->run(MemberCall{rt, 78, 0, row->code});
  }
  // Operands that are not empty are wrapped in parentheses. The call is placed in a print
  // statement, and the code position is set to offset 12. The test reads the row's answer through
  // its text or number field.
  Value ask(const std::string& member, const std::string& operands = "") {
    const std::string args = operands.empty() ? "" : "(" + operands + ")";
    at(".code\n    print Clipboard[0]." + member + args + ", stay\n", 12);
    const MemberInfo* row = kClipboardMembers.find(member);
    return row->answer(MemberCall{rt, 78, 0, row->code});
  }

  Runtime rt;
  MemoryClipboard clipboard;

 private:
  // Each step assembles new code into the same runtime, so the decoded state is dropped after
  // every assign, before the position is set.
  void at(const std::string& source, int64_t operands) {
    rt.code.assign(tailasm::assemble(source));
    rt.forget_decoded();
    rt.code.set_position(operands);
  }
};

TEST_F(ClipboardMembers, TextComesBackWholeOrWithinItsLimit) {
  // 40000 characters is more than the 32768 limit, yet the whole text must come back.
  run("text", "string(40000, \"x\")");
  EXPECT_EQ(ask("text").text.size(), 40000u);  // not cut at 31999 characters
  run("settext", "\"abcdefg\"");
  // A limit of 5 gives 4 characters, so one place of the limit is not filled with text. Limits of
  // 0 and -7 are raised to 1, which leaves no characters. 99999 is lowered to 32768, which is
  // longer than "abcdefg".
  EXPECT_EQ(ask("textlimit", "5").text, "abcd");
  EXPECT_EQ(ask("textlimit", "0").text, "");  // at least 1: no characters
  EXPECT_EQ(ask("textlimit", "-7").text, "");
  EXPECT_EQ(ask("textlimit", "99999").text, "abcdefg");
  EXPECT_EQ(ask("hasformat", "1").number, 1);
  EXPECT_EQ(ask("formatcount").number, 1);
  run("clear", "");
  EXPECT_EQ(ask("text").text, "");
  // After clear, MemoryClipboard reports no formats, so asking for format 0 gives 0.
  EXPECT_EQ(ask("format", "0").number, 0);
}

}  // namespace
}  // namespace tailrun
