// The built-in functions in the text form: every row of the function table is
// known to the assembler and the disassembler by its name, and the irregular
// argument forms encode as the evaluator reads them.
#include <gtest/gtest.h>

#include "asm/assembler.hpp"
#include "asm/disassembler.hpp"
#include "eval/builtins.hpp"

namespace tailasm {
namespace {

// Arguments in the text form for a row's argument forms.
std::string sample_arguments(std::string_view forms) {
  std::string out;
  for (size_t i = 0; i < forms.size(); ++i) {
    std::string part;
    switch (forms[i]) {
      case 'e':
        part = "1";
        break;
      case '?':
        continue;  // the optional operand that follows is given
      case 'l':
        part = "2, \"x\"";
        break;
      case 'b':
        part = "3";
        break;
      case 'h':
        part = "-2";
        break;
      case 'R':
        part = "0";
        break;
      case 'a':
        part = "long[2]";
        break;
      case 'v':
        part = "variant[3](4)";
        break;
      case 'm':
        part = "local.dword[5]";
        break;
      default:
        ADD_FAILURE() << "unknown argument form " << forms[i];
    }
    out += (out.empty() ? "" : ", ") + part;
  }
  return out;
}

TEST(AsmBuiltins, EveryFunctionRoundTripsByName) {
  int rows = 0;
  for (int code = 0; code < 256; ++code) {
    const tailrun::BuiltinInfo* row = tailrun::find_builtin(static_cast<uint8_t>(code));
    if (row == nullptr) continue;
    ++rows;
    EXPECT_EQ(tailrun::find_builtin(row->name), row);
    const std::string call = std::string(row->name) + "(" + sample_arguments(row->args) + ")";
    const std::string source = ".code\n    print " + call + "\n    end\n";
    const std::vector<uint8_t> image = assemble(source);
    const std::string text = disassemble(image);
    EXPECT_NE(text.find("print " + call + "\n"), std::string::npos) << text;
    EXPECT_EQ(assemble(text), image) << text;
  }
  EXPECT_EQ(rows, 114);  // codes 0 to 115 but 61 and 62
}

// The bytes of `expr` in a print statement, from the function code on,
// without the expression's end tag and the newline byte.
std::vector<uint8_t> function_bytes(const std::string& expr) {
  const std::vector<uint8_t> image = assemble(".code\nprint " + expr + "\n");
  return std::vector<uint8_t>(image.begin() + 8, image.end() - 2);  // data section, 0 2, tag 6
}

TEST(AsmBuiltins, IrregularFormsEncodeAsTheEvaluatorReadsThem) {
  const struct {
    const char* expr;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"rnd()", {36, 11}},
      {"rnd(5)", {36, 1, 2, 3, 5, 0, 0, 0, 11}},
      {"format(\"\")", {104, 2, 0, 0, 0, 11, 11}},
      {"format(\"\", 7, 8)",
       {104, 2, 0, 0, 0, 11, 1, 2, 3, 7, 0, 0, 0, 11, 1, 2, 3, 8, 0, 0, 0, 11, 11}},
      {"lbound(long[2], 1)", {54, 3, 3, 2, 0, 2, 3, 1, 0, 0, 0, 11}},
      {"ubound(param.array.word[1], 2)", {55, 12, 1, 4, 2, 3, 2, 0, 0, 0, 11}},
      {"varkind(variant[3])", {107, 1, 3, 0}},
      {"varkind(variant[3](1))", {107, 3, 3, 0, 1, 2, 3, 1, 0, 0, 0, 11}},
      {"varkind(param.variant[2])", {107, 12, 9, 2}},
      {"varkind(param.array.variant[2](1))", {107, 12, 22, 2, 1, 2, 3, 1, 0, 0, 0, 11}},
      {"varptr(long[4])", {93, 1, 4, 0, 3}},
      {"varptr(local.str[4])", {93, 42, 4, 0, 0}},
      {"varptr(byte[4](1))", {93, 3, 4, 0, 1, 1, 2, 3, 1, 0, 0, 0, 11}},
      {"fstrlen(300)", {92, 44, 1}},
      {"pendingresult(1)", {112, 1}},
      {"callback(5, 2)", {106, 5, 0, 0, 0, 2}},
      {"readdata()", {69}},
  };
  for (const auto& c : cases) EXPECT_EQ(function_bytes(c.expr), c.bytes) << c.expr;
}

TEST(AsmBuiltins, MisusedFormsAreAssemblyErrors) {
  for (const char* expr :
       {"lbound(local.long[2], 1)", "lbound(long[2](1), 1)", "varkind(long[3])",
        "varptr(param.long[0])", "varptr(fstr[1](2))", "nosuchfunction(1)", "left(\"a\")"}) {
    EXPECT_THROW(assemble(".code\nprint " + std::string(expr) + "\n"), AsmError) << expr;
  }
}

}  // namespace
}  // namespace tailasm
