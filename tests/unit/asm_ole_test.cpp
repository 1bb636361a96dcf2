// The text form of the OLE kinds' members: the automation call with its
// two statement forms, objects passed by reference, container members with
// handler positions; printed back as written, with the bytes the runtime reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/assembler.hpp"
#include "asm/disassembler.hpp"

namespace tailasm {
namespace {

std::vector<uint8_t> code_of(const std::string& line) {
  const std::vector<uint8_t> image = assemble(".code\n" + line + "\n");
  return std::vector<uint8_t>(image.begin() + 5, image.end());
}

TEST(AsmOle, EveryFormIsPrintedAsWritten) {
  const char* lines[] = {
      "declare OleObject[0]",
      "declare OleContainer[1](4)",
      "OleObject[0].create \"Scripting.Dictionary\"",
      "OleObject[0].call \"Add\", [\"k\", 1]",
      "OleObject[0].call \"Quit\", []",
      "OleObject[0].call \"Item\", [\"k\"], 2.5",
      "OleObject[0].call \"Visible\", [], 1",
      "param.OleObject[1].call \"Add\", [str[0]]",
      "OleObject[0].memberid 0",
      "OleObject[0].release",
      "OleObject[0].setobject \"Child\", OleObject[1]",
      "OleObject[0].setobject \"Child\", param.OleObject[2]",
      "OleObject[0].getobject OleObject[1](2), \"Child\"",
      "OleObject[0].getobject OleObject[1], \"\"",
      "OleObject[0].createon \"host\", \"Excel.Application\"",
      "OleObject[0].getactive \"Excel.Application\"",
      "OleObject[0].container OleContainer[2]",
      "OleObject[0].container param.OleContainer[0]",
      "OleContainer[0].parent kind#0[0]",
      "OleContainer[0].call \"Save\", []",
      "OleContainer[0].left 10",
      "OleContainer[0].show",
      "print OleObject[0].call(\"Count\", [])",
      "print OleObject[0].call(\"Item\", [\"k\", OleObject[1].call(\"Count\", [])])",
      "print OleObject[0].create(\"x\") + OleObject[0].getactive(\"y\")",
      "print OleObject[0].createon(\"host\", \"y\")",
      "print OleObject[0].memberid(\"Count\")",
      "print OleContainer[0].state + OleContainer[0].handle",
      "print OleContainer[0].hint",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const std::string text = disassemble(assemble(".code\n" + std::string(line) + "\n"));
    EXPECT_NE(text.find("\n    " + std::string(line) + "\n"), std::string::npos) << text;
  }
}

TEST(AsmOle, HandlerPositionsNameTheirRoutines) {
  const std::string source =
      ".code\n    OleContainer[0].onresize resized\n    end\nroutine resized\n    endroutine\n    "
      "end\n";
  const std::vector<uint8_t> image = assemble(source);
  EXPECT_EQ(assemble(disassemble(image)), image);
  EXPECT_NE(disassemble(image).find("OleContainer[0].onresize R"), std::string::npos)
      << disassemble(image);
}

TEST(AsmOle, FormsGiveTheBytesTheRuntimeReads) {
  struct Case {
    const char* line;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      // ignored byte, name, empty list, mode 1, the value written
      {"OleObject[0].call \"V\", [], 1",
       {8, 84, 0, 0, 1, 1, 2, 0, 1, 0, 'V', 11, 11, 1, 2, 3, 1, 0, 0, 0, 11}},
      // ignored byte, name, one argument, mode 0
      {"OleObject[0].call \"V\", [2]",
       {8, 84, 0, 0, 1, 1, 2, 0, 1, 0, 'V', 11, 1, 2, 3, 2, 0, 0, 0, 11, 11, 0}},
      {"print OleObject[1].call(\"V\", []), stay",
       {0, 2, 8, 84, 1, 0, 1, 1, 2, 0, 1, 0, 'V', 11, 11, 11, 11}},
      // ignored byte, name, kind, tag, index, ignored byte
      {"OleObject[0].setobject \"V\", OleObject[3]",
       {8, 84, 0, 0, 4, 1, 2, 0, 1, 0, 'V', 11, 84, 8, 3, 0, 11}},
      // kind, tag, index, ignored byte, name, ignored byte
      {"OleObject[0].getobject param.OleObject[1], \"V\"",
       {8, 84, 0, 0, 7, 84, 12, 1, 1, 2, 0, 1, 0, 'V', 11, 11}},
      // tag, kind, index
      {"OleObject[0].container OleContainer[2]", {8, 84, 0, 0, 8, 8, 86, 2, 0}},
      {"OleContainer[0].onresize 1234", {8, 86, 0, 0, 28, 0xD2, 0x04, 0, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(code_of(c.line), c.bytes) << c.line;
}

TEST(AsmOle, MistakesAreNamed) {
  const char* bad[] = {
      "OleObject[0].call \"V\"",                // the argument list is needed
      "OleObject[0].setobject \"V\", long[0]",  // an object is needed here
      "OleObject[0].container \"x\"",           // so is it here
  };
  for (const char* line : bad) EXPECT_THROW(code_of(line), AsmError) << line;
}

// A mode byte other than 0 and 1 has no text form; it comes back byte for byte.
TEST(AsmOle, UnusualModeBytesComeBackAsBytes) {
  std::vector<uint8_t> image = assemble(".code\n    OleObject[0].call \"V\", []\n    end\n");
  const std::vector<uint8_t> method = code_of("OleObject[0].call \"V\", []");
  image[5 + method.size() - 1] = 7;
  const std::string text = disassemble(image);
  EXPECT_NE(text.find(".byte"), std::string::npos) << text;
  EXPECT_EQ(assemble(text), image);
}

}  // namespace
}  // namespace tailasm
