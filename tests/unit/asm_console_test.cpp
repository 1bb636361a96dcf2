// The text form of the colour and cursor statements: each form's bytes, its
// listing, and the forms the assembler refuses.
#include <gtest/gtest.h>

#include "asm/assembler.hpp"
#include "asm/disassembler.hpp"

namespace tailasm {
namespace {

using Bytes = std::vector<uint8_t>;

// A long constant expression: tag 2, type 3, the value, the end tag.
Bytes e(uint8_t v) { return {2, 3, v, 0, 0, 0, 11}; }

Bytes join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

// The statement's bytes after the general tag and the sub-tag.
Bytes operand_bytes(const std::string& text) {
  const Bytes image = assemble(".code\n" + text + "\n");
  return Bytes(image.begin() + 7, image.end());
}

TEST(AsmConsole, ColourAndCursorForms) {
  struct Case {
    std::string text;
    Bytes operands;
  };
  const Bytes absent = {11}, present = {1};
  const Case cases[] = {
      {"color 14", join({present, e(14), absent})},
      {"color 14, 1", join({present, e(14), present, e(1)})},
      {"color , 1", join({absent, e(1)})},
      {"cursor 5", join({present, e(5), absent})},
      {"cursor 5, 10", join({present, e(5), present, e(10), absent})},
      {"cursor 5, 10, 50", join({present, e(5), present, e(10), present, e(50)})},
      {"cursor 5, , 50", join({present, e(5), {2}, e(50)})},
      {"cursor , 10", join({absent, present, e(10), absent})},
      {"cursor , 10, 50", join({absent, present, e(10), present, e(50)})},
      {"cursor , , 0", join({absent, absent, e(0)})},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(operand_bytes(c.text), c.operands) << c.text;
    const std::string listing = disassemble(assemble(".code\n" + c.text + "\n"));
    EXPECT_NE(listing.find("    " + c.text + "\n"), std::string::npos) << listing;
  }
}

TEST(AsmConsole, IncompleteFormsAreRefused) {
  for (const std::string text :
       {"color", "color ,", "cursor", "cursor ,", "cursor 5,", "cursor , ,"})
    EXPECT_THROW(assemble(".code\n" + text + "\n"), AsmError) << text;
}

TEST(AsmConsole, OtherPresenceBytesComeBackAsRawBytes) {
  // Any byte but 11 announces an operand; only 1 (and 2 for the size) has a text form.
  const Bytes image = join({assemble(".code\n"), {0, 11, 7}, e(5), {11}, {0, 10, 11}, e(1), {9}});
  const std::string listing = disassemble(image);
  EXPECT_EQ(assemble(listing), image) << listing;
  EXPECT_NE(listing.find("color , 1"), std::string::npos) << listing;
}

}  // namespace
}  // namespace tailasm
