// The text form of objects: object statements and queries, every member
// operand form, object declarations; printed back as written, with the bytes
// the runtime reads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "asm/assembler.hpp"
#include "asm/disassembler.hpp"

namespace tailasm {
namespace {

// Drops the first five bytes of the assembled image, which come before the code when the data
// section is empty, so each case compares only the statement's own bytes from its first tag on;
// "declare Printer" leaves 0, 0, 0, 1, 73.
std::vector<uint8_t> code_of(const std::string& line) {
  const std::vector<uint8_t> image = assemble(".code\n" + line + "\n");
  return std::vector<uint8_t>(image.begin() + 5, image.end());
}

// Each line is assembled alone, disassembled, and must reappear verbatim in the listing, so the
// disassembler has to reproduce the exact spelling, spacing and operand order, not just some form
// that assembles to the same bytes.
TEST(AsmObjects, EveryFormIsPrintedAsWritten) {
  // Numbered kinds and members, written kind#N and mN, are on the list as well and must come back
  // in that numbered form, just as named ones keep their names.
  const char* lines[] = {
      "declare StringList[3]",
      "declare global MemoryStream[0]",
      "declare StringList[2](1 to 3, 4)",
      "redim StringList[2](9)",
      "redim preserve MemoryStream[1](2, 3)",
      "declare Clipboard",
      "declare kind#12",
      "declare kind#55[4]",
      "declare NotifyIconData[7]",
      "StringList[0].add [\"a\", str[1]]",
      "StringList[0](1, 2).delete [1, 3]",
      "param.StringList[2].exchange 0, long[1]",
      "StringList[0].insert 1, \"x\"",
      "StringList[0].clear",
      "StringList[0].load \"f.txt\"",
      "StringList[0].loadstream MemoryStream[1]",
      "StringList[0].loadstream MemoryStream[1](2)",
      "StringList[0].append param.StringList[0]",
      "StringList[0].append kind#0[0]",
      "FileStream[3].open \"a.bin\", 65535",
      "FileStream[3].close",
      "FileStream[3].copyfrom MemoryStream[2](), 0",
      "FileStream[3].copyfrom FileStream[1], 10",
      "MemoryStream[0].writearray long[2](1, 2), 5",
      "MemoryStream[0].readarray param.array.fstr[1](0), 2",
      "MemoryStream[0].writefield struct[0].word[1]",
      "FileStream[0].readfield structs[1](2).type#99[0]",
      "Rect[4].left -5",
      "NotifyIconData[0].tip \"t\"",
      "Registry[0].writebinary \"v\", byte[2], 8",
      "Registry[0].writebinary \"v\", param.array.byte[1], 8",
      "Registry[0].openkey \"Software\", 1",
      "StringList[0].m99",
      "kind#55[3].m4",
      "print StringList[0].count + StringList[1](2).count",
      "print StringList[0].item(1) + FileStream[0].readtext(2)",
      "print param.StringList[1].join(0, 2, \",\")",
      "print Rect[0].right - Rect[0].left",
      "print MemoryStream[0].m99",
      "declare Socket[2]",
      "Socket[0].close long[1]",
      "Socket[0].send long[1], \"abc\", 3",
      "Socket[0].connect \"localhost\", 7007",
      "Socket[1].notifyform Form[3]",
      "Socket[1].notifyform Form[1](2, long[0])",
      "Socket[1].notifyform param.Form[2]",
      "Socket[1].notifyform kind#0[0]",
      "Socket[0].readbyte 1, 2",
      "print Socket[0].readline(long[1]) + Socket[0].hostname",
      "print Socket[0].readycount(long[1], long[2]) + Socket[0].lastcount",
      "Form[0].shape resource 3, 255",
      "Form[0].shape \"s.bmp\", long[1]",
      "Form[0].copyrect Rect[0], Canvas[1](2), Rect[2]",
      "Bitmap[0].textrect Rect[0], 1, 2, \"t\", 0, -1",
      "Bitmap[0].stretchdraw Rect[1], Image[2].picture",
      "Bitmap[0].savestream MemoryStream[1]",
      "Image[0].loadiconres 2",
      "ImageList[0].draw Bitmap[1], 2, 3, 0",
      "ImageList[0].insertfile 1, \"a.bmp\", 255",
      "Printer[0].begindoc",
      "print Bitmap[0].pixel(1, 2) + ImageList[0].bitmap(0) + Canvas[0].onmousedown",
  };
  for (const char* line : lines) {
    // SCOPED_TRACE tags each failure with the source line, since the failure message itself shows
    // only the listing.
    SCOPED_TRACE(line);
    const std::string text = disassemble(assemble(".code\n" + std::string(line) + "\n"));
    // The newline before and after and the four-space indent tie the search to one whole listing
    // line, so a line cannot be matched as the end or start of a longer one.
    EXPECT_NE(text.find("\n    " + std::string(line) + "\n"), std::string::npos) << text;
  }
}

// A plain object's index takes two bytes, low byte first (StringList[3] ends 3, 0), while a param
// object's index takes one byte after tag 12 (param.Form[2] ends 12, 30, 2).
TEST(AsmObjects, FormsGiveTheBytesTheRuntimeReads) {
  struct Case {
    const char* line;
    std::vector<uint8_t> bytes;
  };
  // Operands written as numbers are mostly full expressions, a long constant 5 giving 2, 3, 5, 0,
  // 0, 0, 11, but hook takes a raw four-byte number: 1234 is 0x04D2, stored as 0xD2, 0x04, 0, 0.
  const Case cases[] = {
      {"declare StringList[3]", {0, 0, 0, 1, 74, 3, 0}},
      {"declare Printer", {0, 0, 0, 1, 73}},
      {"declare StringList[1](2)", {0, 0, 0, 3, 2, 3, 2, 0, 0, 0, 11, 0, 11, 74, 1, 0}},
      {"redim StringList[1](2)", {0, 56, 2, 3, 2, 0, 0, 0, 11, 0, 11, 11, 74, 1, 0}},
      {"StringList[2].clear", {8, 74, 2, 0, 3, 11}},
      {"StringList[0](1).sort", {29, 74, 0, 0, 1, 2, 3, 1, 0, 0, 0, 11, 9, 11}},
      {"param.StringList[4].sort", {12, 74, 4, 9, 11}},
      {"StringList[0].exchange 1, 2",
       {8, 74, 0, 0, 6, 1, 2, 3, 1, 0, 0, 0, 11, 1, 2, 3, 2, 0, 0, 0, 11, 11}},
      {"StringList[0].add [\"a\"]", {8, 74, 0, 0, 4, 1, 2, 0, 1, 0, 'a', 11, 11}},
      {"StringList[0].loadstream MemoryStream[5]", {8, 74, 0, 0, 13, 47, 8, 5, 0, 11}},
      {"StringList[0].loadstream param.FileStream[1]", {8, 74, 0, 0, 13, 46, 12, 1, 11}},
      {"MemoryStream[0].copyfrom MemoryStream[1](), 0",
       {8, 47, 0, 0, 9, 47, 29, 1, 0, 1, 2, 3, 0, 0, 0, 0, 11, 11}},
      {"MemoryStream[0].writearray long[2](1), 3",
       {8, 47, 0, 0, 20, 3, 3, 2, 0, 1, 2, 3, 1, 0, 0, 0, 11, 2, 3, 3, 0, 0, 0, 11}},
      {"MemoryStream[0].writearray param.array.str[1](0), 3",
       {8, 47, 0, 0, 20, 12, 0, 1, 1, 2, 3, 0, 0, 0, 0, 11, 2, 3, 3, 0, 0, 0, 11}},
      {"MemoryStream[0].writefield struct[2].word[1]", {8, 47, 0, 0, 24, 37, 2, 0, 17, 1, 0}},
      {"print StringList[1].count, stay", {0, 2, 8, 74, 1, 0, 1, 11, 11}},
      {"print StringList[1].item(0), stay", {0, 2, 8, 74, 1, 0, 10, 2, 3, 0, 0, 0, 0, 11, 11, 11}},
      {"Registry[0].writebinary \"v\", byte[2], 8",
       {8, 72, 0, 0, 23, 1, 2, 0, 1, 0, 'v', 11, 1, 2, 0, 1, 2, 3, 8, 0, 0, 0, 11, 11}},
      {"Socket[0].close 5", {8, 52, 0, 0, 1, 1, 2, 3, 5, 0, 0, 0, 11, 11}},
      {"Socket[0].notifyform Form[3]", {8, 52, 0, 0, 23, 8, 30, 3, 0}},
      {"Socket[0].notifyform param.Form[2]", {8, 52, 0, 0, 23, 12, 30, 2}},
      {"Form[2].hook 1234", {8, 30, 2, 0, 51, 0xD2, 0x04, 0, 0}},
      {"Form[0].hook 0", {8, 30, 0, 0, 51, 0, 0, 0, 0}},
      {"Form[0].shape resource 3, 5", {8, 30, 0, 0, 70, 18, 3, 2, 3, 5, 0, 0, 0, 11}},
      {"Form[0].shape \"a\", 5", {8, 30, 0, 0, 70, 1, 2, 0, 1, 0, 'a', 11, 2, 3, 5, 0, 0, 0, 11}},
      {"Bitmap[0].copyrect Rect[0], Bitmap[1], Rect[2]",
       {8, 66, 0, 0, 25, 68, 8, 0, 0, 66, 8, 1, 0, 68, 8, 2, 0, 11}},
      {"ImageList[1].addres 4, 5", {8, 57, 1, 0, 9, 1, 4, 1, 2, 3, 5, 0, 0, 0, 11, 11}},
  };
  // Exact equality means a stray or missing trailing byte fails the case too.
  for (const Case& c : cases) EXPECT_EQ(code_of(c.line), c.bytes) << c.line;
}

// Only the exception type is checked; the message text of each refusal is not compared.
TEST(AsmObjects, MistakesAreNamed) {
  // "declare StringList" without an index is refused while "declare Clipboard" is accepted in the
  // test above, so whether a single declaration carries an index depends on the kind.
  const char* bad[] = {
      "StringList[0].nosuchmember",                   // not a member of the kind
      "StringList[0]",                                // a statement needs a member
      "declare StringList",                           // a single object needs its index
      "redim StringList[0]",                          // a redimension needs the dimensions
      "MemoryStream[0].writearray variant[1](0), 2",  // Variant arrays transfer nothing
      "StringList[0].append long[0]",                 // an object is needed here
      "print StringList[0].count(1)",                 // the count takes no operand
      "declare Clipboard[0]",  // no index follows, so the runtime would read it as code
  };
  // Each of the eight lines is tried on its own, so one refusal cannot hide another line that
  // assembles.
  for (const char* line : bad) EXPECT_THROW(code_of(line), AsmError) << line;
  // An array of a kind whose single declarations carry no index still has
  // its array number.
  EXPECT_NO_THROW(code_of("declare Clipboard[0](3)"));
}

}  // namespace
}  // namespace tailasm
