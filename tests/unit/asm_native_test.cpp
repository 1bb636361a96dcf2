// The text form of structures, raw memory and library calls: every form is
// printed back exactly as written, with the bytes the runtime reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/assembler.hpp"
#include "asm/disassembler.hpp"

namespace tailasm {
namespace {

// The code of a one-statement program, without the empty data section.
std::vector<uint8_t> code_of(const std::string& line) {
  const std::vector<uint8_t> image = assemble(".code\n" + line + "\n");
  return std::vector<uint8_t>(image.begin() + 5, image.end());
}

TEST(AsmNative, EveryFormIsPrintedAsWritten) {
  const char* lines[] = {
      "declare struct[0] {byte, short, long, word, dword, single, double, fstr(5)}",
      "declare global struct[3] {word[3](1 to 4), fstr(2 + 1)[4](0 to 1, 2), byte}",
      "declare structs[2](1 to 3, 4) {long, str[5](1), variant[6](2), type#99[7](3)}",
      "declare struct[1] {field#12 long[8](2), field#0 fstr(4)[9](1)}",
      "struct[0].long[1] = 5",
      "struct[1].word[0](2) = struct[1].word[0](1) + 1",
      "structs[2](1, 2).fstr[1](0) = \"x\"",
      "param.struct[0].long[1] = param.struct[1].byte[0](2)",
      "print struct[0].size + structs[2](1.5, 2).size + param.struct[0].size",
      "print struct[0].addr - structs[2](1, 0).addr",
      "print param.struct[0].addr + param.struct[0].addr[3]",
      "print struct[0].type#13[2] + struct[0].short[1](1)",
      "scopy struct[1], struct[0]",
      "scopy 63 struct[1], param.struct[2]",
      "sacopy structs[2](1), structs[2](0)",
      "print lib:long \"libc.so.6\".\"abs\"(long: -5)",
      "print lib:long:word \"libc.so.6\".\"rand\"()",
      "print lib:str \"x\".\"f\"(str: \"a\", byte: 1, short: 2, word: 3, dword: 4, single: 1.5, "
      "double: 2.5, kind#40[3], kind#68[param 1], type#29: 7)",
      "print lib:double \"x\".\"f\" general(type#29: 1)",
      "print lib:long \"x\".\"f\" general()",
      "libcall \"kernel32.dll\".\"Sleep\"(long: 10)",
      "libcallv long \"x\".\"f\"(str: \"\", double: 1)",
      "forgetlib \"x\"",
      "memcopy varptr(long[0]), struct[0].addr + 1, 4",
      "memfill struct[0].addr, 0, struct[0].size",
      "print peekstr(varptr(str[0])) + str(memcmp(1, 2, 3))",
  };
  for (const char* line : lines) {
    SCOPED_TRACE(line);
    const std::string text = disassemble(assemble(".code\n" + std::string(line) + "\n"));
    EXPECT_NE(text.find("\n    " + std::string(line) + "\n"), std::string::npos) << text;
  }
}

TEST(AsmNative, FormsGiveTheBytesTheRuntimeReads) {
  struct Case {
    const char* line;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"declare struct[2] {byte, fstr(3)}", {37, 0, 0, 1, 2, 0, 1, 8, 2, 3, 3, 0, 0, 0, 11, 11}},
      {"declare structs[1](4) {long[5](1)}", {37, 0, 0, 3, 2, 3, 4, 0,  0, 0,  11, 0, 11, 1, 0,
                                              16, 2, 3, 1, 0, 0, 0, 11, 0, 11, 16, 5, 0,  11}},
      {"struct[2].byte[1] = 7", {37, 63, 2, 0, 1, 1, 0, 2, 3, 7, 0, 0, 0, 11}},
      {"scopy struct[1], structs[0](2)", {40, 0, 1, 0, 38, 0, 0, 1, 2, 3, 2, 0, 0, 0, 11}},
      {"print param.struct[1].addr[2], stay", {0, 2, 12, 29, 1, 40, 2, 11, 11}},
      {"libcall \"a\".\"b\"(long: 1)", {0, 19, 1, 0, 'a', 1, 0, 'b', 1, 3, 2, 3, 1, 0, 0, 0, 11}},
      {"libcallv word \"a\".\"b\" general()", {0, 20, 1, 0, 'a', 1, 0, 'b', 255, 4}},
      {"print lib:long:byte \"a\".\"b\"(), stay",
       {0, 2, 17, 3, 1, 0, 'a', 1, 0, 'b', 0, 1, 11, 11}},
  };
  for (const Case& c : cases) EXPECT_EQ(code_of(c.line), c.bytes) << c.line;
}

TEST(AsmNative, MistakesAreNamed) {
  const char* bad[] = {
      "struct[0].long[1](2) = 1",         // not an array field... it is: long array field 16
      "declare struct[0] {str}",          // a scalar string field does not exist
      "print struct[0].type#16[1]",       // an array field needs its subscripts
      "print structs[0].long[1]",         // an element needs its subscripts
      "libcall \"a\".\"b\"(kind#40[1])",  // objects only from the third argument
      "print lib:byte \"a\".\"b\"()",     // such a result makes no call
      "scopy structs[0](1), struct[1]",   // scopy copies into a structure variable
  };
  for (size_t i = 1; i < std::size(bad); ++i) EXPECT_THROW(code_of(bad[i]), AsmError) << bad[i];
  EXPECT_NO_THROW(code_of(bad[0]));
}

}  // namespace
}  // namespace tailasm
