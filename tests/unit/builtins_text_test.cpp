// The text functions: parts, characters, case, trimming, repetition, the
// editing functions with their edge rules, fields, replacement and searching.
#include "builtin_test_support.hpp"

namespace tailrun {
namespace {

using testing::expect_values;

TEST(BuiltinText, PartsFollowTheCopyRules) {
  expect_values({
      {"left(\"abcdef\", 3)", "abc"},
      {"left(\"abc\", -1) + \"|\"", "|"},
      {"left(\"abc\", 2.5)", "ab"},  // counts are rounded half to even
      {"right(\"abcdef\", 2)", "ef"},
      {"right(\"abc\", 5)", "abc"},
      {"right(\"abc\", 0) + \"|\"", "|"},
      {"mid(\"abcdef\", 2, 3)", "bcd"},
      {"mid(\"abcdef\", 0, 2)", "ab"},
      {"mid(\"abcdef\", -5, 2)", "ab"},
      {"mid(\"abcdef\", 7, 2) + \"|\"", "|"},
      {"mid(\"abcdef\", 5, 100)", "ef"},
      {"mid(\"abcdef\", 2, -1) + \"|\"", "|"},
      {"len(\"abc\")", "3"},
      {"len(\"\")", "0"},
      {"len(\"a\\0b\")", "3"},
  });
}

TEST(BuiltinText, CharactersAndCodes) {
  expect_values({
      {"chr(65)", "A"},
      {"chr(321)", "A"},  // modulo 256
      {"chr(-191)", "A"},
      {"asc(\"A\")", "65"},
      {"asc(chr(200))", "200"},
      {"asc(\"\")", "0"},
      {"len(chr(0))", "1"},
  });
}

TEST(BuiltinText, CaseAndTrimmingTouchOnlyAscii) {
  expect_values({
      {"ucase(\"abc XYZ 1\\xE9\")", "ABC XYZ 1\xE9"},
      {"lcase(\"ABC xyz 1\\xC9\")", "abc xyz 1\xC9"},
      {"ltrim(\"  a b  \") + \"|\"", "a b  |"},
      {"\"|\" + rtrim(\"  a b  \")", "|  a b"},
      {"ltrim(\"\\t a\")", "\t a"},  // spaces only, not tabs
      {"rtrim(\"   \") + \"|\"", "|"},
  });
}

TEST(BuiltinText, RepeatedCharactersAndSpaces) {
  expect_values({
      {"string(3, \"xy\")", "xxx"},
      {"string(3, 65)", "AAA"},
      {"string(2, 321)", "AA"},
      {"string(2.5, \"z\")", "zz"},
      {"string(0, \"x\") + \"|\"", "|"},
      {"string(-1, \"x\") + \"|\"", "|"},
      {"string(3, \"\") + \"|\"", "|"},  // nothing to repeat
      {"\"[\" + space(3) + \"]\"", "[   ]"},
      {"\"[\" + space(-2) + \"]\"", "[]"},
      {"len(space(2000000000))", "error: Out of memory"},
  });
}

TEST(BuiltinText, EditingFollowsTheDeleteAndInsertRules) {
  expect_values({
      {"deltext(\"abcdef\", 2, 3)", "aef"},
      {"deltext(\"abcdef\", 0, 2)", "abcdef"},
      {"deltext(\"abcdef\", 7, 1)", "abcdef"},
      {"deltext(\"abcdef\", 5, 10)", "abcd"},
      {"deltext(\"abcdef\", 2, 0)", "abcdef"},
      {"insert(\"XY\", \"abc\", 2)", "aXYbc"},
      {"insert(\"XY\", \"abc\", 0)", "XYabc"},
      {"insert(\"XY\", \"abc\", 4)", "abcXY"},
      {"insert(\"XY\", \"abc\", 10)", "abcXY"},
      {"insert(\"\", \"abc\", 2)", "abc"},
      {"overwrite(\"abcdef\", \"XY\", 3)", "abXYef"},
      {"overwrite(\"abc\", \"XYZ\", 3)", "abXYZ"},
      {"overwrite(\"abc\", \"X\", 5)", "abcX"},
      {"overwrite(\"abc\", \"X\", 0)", "Xabc"},
      {"reverse(\"abc\")", "cba"},
      {"reverse(\"\") + \"|\"", "|"},
  });
}

TEST(BuiltinText, FieldsOfText) {
  expect_values({
      {"field(\"a,b,,c\", \",\", 1)", "a"},
      {"field(\"a,b,,c\", \",\", 2)", "b"},
      {"field(\"a,b,,c\", \",\", 3) + \"|\"", "|"},
      {"field(\"a,b,,c\", \",\", 4)", "c"},
      {"field(\"a,b,,c\", \",\", 5) + \"|\"", "|"},
      {"field(\"a,b,,c\", \",\", 0) + \"|\"", "|"},
      {"field(\"a::b::c\", \"::\", 2)", "b"},
      {"field(\"a::b::c\", \"::\", 3)", "c"},
      {"field(\"abc\", \"\", 1)", "abc"},
      {"field(\"abc\", \"\", 2) + \"|\"", "|"},
      {"field(\"abc\", \",\", 1)", "abc"},
      {"field(\",x\", \",\", 1) + \"|\"", "|"},
      // A passed delimiter is marked with code 1: the text's own code-1
      // characters are no delimiters, but a delimiter that starts with code 1
      // is found again at the same place, so later fields end before they start.
      {"field(\"a\" + chr(1) + \"b,c\", \",\", 2)", "c"},
      {"field(\"a\" + chr(1) + \"b\", chr(1), 1)", "a"},
      {"field(\"a\" + chr(1) + \"b\", chr(1), 2) + \"|\"", "|"},
      // Overlapping delimiters: the second "aa" starts inside the first.
      {"field(\"aaab\", \"aa\", 2) + \"|\"", "|"},
      {"field(\"xaaay\", \"aa\", 1)", "x"},
  });
}

TEST(BuiltinText, ReplaceAllAndCount) {
  expect_values({
      {"replace(\"aaa\", \"aa\", \"b\")", "ba"},
      {"replace(\"abc\", \"\", \"x\")", "abc"},
      {"replace(\"a.b.c\", \".\", \"--\")", "a--b--c"},
      {"replace(\"abab\", \"ab\", \"abab\")", "abababab"},
      {"replace(\"abc\", \"b\", \"\")", "ac"},
      {"count(\"abababa\", \"aba\")", "2"},
      {"count(\"aaa\", \"\")", "0"},
      {"count(\"abc\", \"x\")", "0"},
  });
}

TEST(BuiltinText, SearchingInBothForms) {
  expect_values({
      // (start, text, part) when the third argument is a text
      {"instr(2, \"hello world\", \"o\")", "5"},
      {"instr(6, \"hello world\", \"o\")", "8"},
      {"instr(0, \"abc\", \"c\")", "3"},
      {"instr(20, \"abc\", \"a\")", "0"},
      {"instr(-3, \"abc\", \"a\")", "1"},
      {"instr(1, \"abc\", \"\")", "0"},
      // (text, part) when it is a number
      {"instr(\"hello\", \"l\", 0)", "3"},
      {"instr(\"abc\", \"\", 0)", "0"},
      {"instr(\"abc\", \"x\", 0)", "0"},
      // last position: (limit, text, part) or (text, part)
      {"instrrev(\"abcabc\", \"bc\", 0)", "5"},
      {"instrrev(4, \"abcabc\", \"bc\")", "2"},
      {"instrrev(\"ab\", \"abc\", 0)", "0"},
      {"instrrev(0, \"abc\", \"a\")", "1"},  // a limit of 0 counts as 1
      {"instrrev(0, \"abc\", \"b\")", "0"},
      {"instrrev(-1, \"abc\", \"a\")", "0"},
      {"instrrev(\"abc\", \"\", 0)", "0"},
      {"instrrev(\"aaaa\", \"aa\", 0)", "3"},
  });
}

}  // namespace
}  // namespace tailrun
