// Scalar variables: reading, writing and declaring them in the global stores
// and in a LocalFrame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "store/stores.hpp"
#include "store_test_support.hpp"

namespace tailrun {
namespace {

using testing::error_of;

// The seven types with a byte store of their own, looped over so that each test covers all of
// them.
constexpr VarType kNumericTypes[] = {VarType::kByte,  VarType::kShort, VarType::kLong,
                                     VarType::kWord,  VarType::kDword, VarType::kSingle,
                                     VarType::kDouble};

Value number(double n) { return Value::from_number(n); }
Value text(std::string s) { return Value::from_text(std::move(s)); }

// Each test gets a fresh Stores. s aliases it so that the tests can call members directly.
class StoreVariables : public ::testing::Test {
 protected:
  // The descriptor tables make the stores large; keep them off the stack.
  std::unique_ptr<Stores> owned = std::make_unique<Stores>();
  Stores& s = *owned;

  // These helpers take one field of the Value that read_variable returns for a type and index.
  double read_num(VarType t, int32_t i) const { return s.read_variable(t, i).number; }
  std::string read_text(VarType t, int32_t i) const { return s.read_variable(t, i).text; }
};

// declare_scalar with index 3 grows the type's store to four elements, and index i sits at byte i
// times element_size, where load_number finds what write_variable put.
TEST_F(StoreVariables, NumericVariablesSitAtIndexTimesSize) {
  for (VarType t : kNumericTypes) {
    s.declare_scalar(t, 3, 0);
    const TypedStore& store = s.globals.numeric_store(t);
    EXPECT_EQ(store.size(), 4 * element_size(t)) << static_cast<int>(t);
    s.write_variable(t, 2, number(7));
    s.write_variable(t, 3, number(9));
    EXPECT_EQ(load_number(store, t, 2 * element_size(t)), 7);
    EXPECT_EQ(read_num(t, 2), 7);
    EXPECT_EQ(read_num(t, 3), 9);
  }
}

// Index 0 of each type is a separate variable, and a byte keeps only the low bits: 300 reads as
// 44.
TEST_F(StoreVariables, TypesHaveSeparateStores) {
  s.write_variable(VarType::kLong, 0, number(-5));
  s.write_variable(VarType::kDword, 0, number(6));
  s.write_variable(VarType::kByte, 0, number(300));
  EXPECT_EQ(read_num(VarType::kLong, 0), -5);
  EXPECT_EQ(read_num(VarType::kDword, 0), 6);
  EXPECT_EQ(read_num(VarType::kByte, 0), 44);
}

// Reading an undeclared or negative numeric index yields 0 without raising. Writing word index 5
// extends its store to 6 × 2 = 12 bytes, and the skipped index 4 reads 0.
TEST_F(StoreVariables, UndeclaredNumericReadsZeroAndWriteExtends) {
  EXPECT_EQ(read_num(VarType::kDouble, 100), 0);
  EXPECT_EQ(read_num(VarType::kDouble, -1), 0);
  s.write_variable(VarType::kWord, 5, number(65535));
  EXPECT_EQ(s.globals.numeric_store(VarType::kWord).size(), 12);
  EXPECT_EQ(read_num(VarType::kWord, 4), 0);
  EXPECT_EQ(read_num(VarType::kWord, 5), 65535);
}

// read_number returns just the number: a single reads as 1.5 and a string type as 0.
TEST_F(StoreVariables, NumbersReadWithoutStrings) {
  s.write_variable(VarType::kSingle, 1, number(1.5));
  Value v = s.read_variable(VarType::kSingle, 1);
  EXPECT_FALSE(v.is_string);
  EXPECT_EQ(v.number, 1.5);
  EXPECT_EQ(read_number(s.globals, VarType::kSingle, 1), 1.5);
  EXPECT_EQ(read_number(s.globals, VarType::kString, 1), 0);
}

// A Value carrying both fields shows that numeric types take the number and string types take the
// text. The fixed string declared with length 10 reads back padded to ten characters.
TEST_F(StoreVariables, NumericTypesTakeTheNumberAndStringTypesTheText) {
  Value both{42, "text", true};
  s.declare_scalar(VarType::kString, 0, 0);
  s.declare_scalar(VarType::kFixedString, 0, 0, 10);
  s.write_variable(VarType::kLong, 0, both);
  s.write_variable(VarType::kString, 0, both);
  s.write_variable(VarType::kFixedString, 0, both);
  EXPECT_EQ(read_num(VarType::kLong, 0), 42);
  EXPECT_EQ(read_text(VarType::kString, 0), "text");
  EXPECT_EQ(read_text(VarType::kFixedString, 0), "text      ");
  EXPECT_TRUE(s.read_variable(VarType::kString, 0).is_string);
}

// A numeric index outside 0..32767 raises the variable-index error, and so does string index
// 40000. A negative string index, and any string or variant index the lists don't yet hold, raises
// the list error instead. Writes never grow a list, so only a declaration makes room: afterwards
// the long store is still empty and strings still holds one record.
TEST_F(StoreVariables, IndexLimitsRaiseClearErrors) {
  s.declare_scalar(VarType::kString, 0, 0);
  struct Case {
    VarType type;
    int32_t index;
    const char* message;
  };
  const Case cases[] = {
      {VarType::kLong, 32768, "Variable index out of range (32768)"},
      {VarType::kLong, -1, "Variable index out of range (-1)"},
      {VarType::kString, 40000, "Variable index out of range (40000)"},
      {VarType::kString, -2, "List index out of bounds (-2)"},
      {VarType::kString, 1, "List index out of bounds (1)"},  // never declared
      {VarType::kFixedString, 0, "List index out of bounds (0)"},
      {VarType::kVariant, -1, "List index out of bounds (-1)"},
      {VarType::kVariant, 0, "List index out of bounds (0)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(error_of([&] { s.write_variable(c.type, c.index, text("x")); }), c.message)
        << static_cast<int>(c.type) << " " << c.index;
  }
  EXPECT_EQ(s.globals.numeric_store(VarType::kLong).size(), 0);
  EXPECT_EQ(s.globals.strings.count(), 1);
}

// Unlike numeric reads, reading a string type outside its list raises the list error instead of
// yielding a default.
TEST_F(StoreVariables, ReadingAStringOutsideTheListRaises) {
  s.declare_scalar(VarType::kString, 1, 0);
  EXPECT_EQ(read_text(VarType::kString, 1), "");
  EXPECT_EQ(error_of([&] { s.read_variable(VarType::kString, -1); }),
            "List index out of bounds (-1)");
  EXPECT_EQ(error_of([&] { s.read_variable(VarType::kString, 2); }),
            "List index out of bounds (2)");
  EXPECT_EQ(error_of([&] { s.read_variable(VarType::kFixedString, 0); }),
            "List index out of bounds (0)");
}

// A dword conversion that fails leaves the variable at its old value, -1.
TEST_F(StoreVariables, FailedConversionKeepsTheVariable) {
  s.write_variable(VarType::kDword, 0, number(-1));
  EXPECT_EQ(error_of([&] { s.write_variable(VarType::kDword, 0, number(4294967295.0)); }),
            kInvalidFloatOp);
  EXPECT_EQ(read_num(VarType::kDword, 0), -1);
}

// Writes cut the text to the declared length, and reads pad it back to that length. The length
// stays 5 after the write.
TEST_F(StoreVariables, FixedStringIsCutAndPaddedToItsDeclaredLength) {
  s.declare_scalar(VarType::kFixedString, 2, 0, 5);
  s.declare_scalar(VarType::kFixedString, 3, 0, 4);
  s.write_variable(VarType::kFixedString, 2, text("abcdefg"));
  s.write_variable(VarType::kFixedString, 3, text("abcdef"));
  EXPECT_EQ(read_text(VarType::kFixedString, 2), "abcde");
  EXPECT_EQ(read_text(VarType::kFixedString, 3), "abcd");
  s.write_variable(VarType::kFixedString, 2, text("ab"));
  EXPECT_EQ(read_text(VarType::kFixedString, 2), "ab   ");
  EXPECT_EQ(s.globals.fixed_strings.at(2).length, 5);
  // The records skipped over are new: empty text, declared length 1.
  EXPECT_EQ(read_text(VarType::kFixedString, 0), " ");
}

// With scope flag 0, a redeclaration resets the variable: numbers to 0 and strings to empty. A
// fixed string becomes blanks of the new length, here two spaces with length 2.
TEST_F(StoreVariables, ScopeFlagZeroResetsAGlobal) {
  for (VarType t : kNumericTypes) {
    s.write_variable(t, 7, number(5));
    s.declare_scalar(t, 7, 0);
    EXPECT_EQ(read_num(t, 7), 0) << static_cast<int>(t);
  }
  s.declare_scalar(VarType::kString, 7, 0);
  s.write_variable(VarType::kString, 7, text("old"));
  s.declare_scalar(VarType::kString, 7, 0);
  EXPECT_EQ(read_text(VarType::kString, 7), "");
  s.declare_scalar(VarType::kFixedString, 7, 0, 3);
  s.write_variable(VarType::kFixedString, 7, text("old"));
  s.declare_scalar(VarType::kFixedString, 7, 0, 2);
  EXPECT_EQ(s.globals.fixed_strings.at(7).text, "  ");
  EXPECT_EQ(s.globals.fixed_strings.at(7).length, 2);
}

// A nonzero scope flag, whether 1 or 2, keeps a value already there, while an index declared for
// the first time reads 0.
TEST_F(StoreVariables, NonzeroScopeFlagKeepsAGlobal) {
  for (VarType t : kNumericTypes) {
    s.write_variable(t, 7, number(5));
    s.declare_scalar(t, 7, 1);
    EXPECT_EQ(read_num(t, 7), 5) << static_cast<int>(t);
    s.declare_scalar(t, 9, 1);  // a new one starts at 0
    EXPECT_EQ(read_num(t, 9), 0);
  }
  s.declare_scalar(VarType::kString, 7, 0);
  s.write_variable(VarType::kString, 7, text("old"));
  s.declare_scalar(VarType::kString, 7, 2);
  EXPECT_EQ(read_text(VarType::kString, 7), "old");
}

// With a nonzero flag, a fixed string is renewed only when its text is shorter than its current
// declared length. "xyz" at length 3 is full and stays, length 3 included. "x" is shorter, so the
// redeclaration with 6 gives six blanks and length 6.
TEST_F(StoreVariables, KeptFixedStringIsRenewedOnlyWhileShorterThanItsLength) {
  s.declare_scalar(VarType::kFixedString, 0, 1, 3);  // new records always qualify
  EXPECT_EQ(s.globals.fixed_strings.at(0).text, "   ");
  s.write_variable(VarType::kFixedString, 0, text("xyz"));
  s.declare_scalar(VarType::kFixedString, 0, 1, 6);  // full text: kept as it is
  EXPECT_EQ(s.globals.fixed_strings.at(0).text, "xyz");
  EXPECT_EQ(s.globals.fixed_strings.at(0).length, 3);
  s.write_variable(VarType::kFixedString, 0, text("x"));
  s.declare_scalar(VarType::kFixedString, 0, 1, 6);  // shorter text: renewed
  EXPECT_EQ(s.globals.fixed_strings.at(0).text, "      ");
  EXPECT_EQ(s.globals.fixed_strings.at(0).length, 6);
}

// The list grows to hold index 2 before declared_length rejects 1e12. The failed declaration
// therefore still leaves three records, with record 2 new at length 1.
TEST_F(StoreVariables, FixedStringDeclarationGrowsBeforeTheLengthIsChecked) {
  EXPECT_EQ(error_of([&] { s.declare_scalar(VarType::kFixedString, 2, 0, 1e12); }),
            kInvalidFloatOp);
  EXPECT_EQ(s.globals.fixed_strings.count(), 3);
  EXPECT_EQ(s.globals.fixed_strings.at(2).length, 1);
}

// Each write sets the variant's kind anew: 2.5 gives kFloat, 3.0 gives kInteger, and text makes
// the read a string.
TEST_F(StoreVariables, VariantsFollowTheWrittenValue) {
  s.declare_scalar(VarType::kVariant, 4, 0);
  EXPECT_EQ(s.variants.count(), 5);
  s.write_variable(VarType::kVariant, 4, number(2.5));
  EXPECT_EQ(s.variants.at(4).kind, VariantRecord::kFloat);
  EXPECT_EQ(read_num(VarType::kVariant, 4), 2.5);
  s.write_variable(VarType::kVariant, 4, number(3.0));
  EXPECT_EQ(s.variants.at(4).kind, VariantRecord::kInteger);
  EXPECT_EQ(read_num(VarType::kVariant, 4), 3);
  s.write_variable(VarType::kVariant, 4, text("hi"));
  EXPECT_TRUE(s.read_variable(VarType::kVariant, 4).is_string);
  EXPECT_EQ(read_text(VarType::kVariant, 4), "hi");
}

// Flag 0 always resets the record. A nonzero flag keeps only kText, kFloat and kInteger records,
// and any other kind, such as 5 or 1, is reset. Every field is set to 8 first, so a reset shows as
// kInteger with integer 0.
TEST_F(StoreVariables, VariantDeclarationKeepsOnlyKnownKinds) {
  struct Case {
    uint8_t kind;
    uint8_t scope_flag;
    bool kept;
  };
  const Case cases[] = {
      {VariantRecord::kText, 0, false},
      {VariantRecord::kFloat, 0, false},
      {VariantRecord::kText, 1, true},
      {VariantRecord::kFloat, 1, true},
      {VariantRecord::kInteger, 1, true},
      {5, 1, false},
      {1, 1, false},
  };
  for (const Case& c : cases) {
    s.declare_scalar(VarType::kVariant, 0, 0);
    VariantRecord& r = s.variants.at(0);
    r.kind = c.kind;
    r.integer = 8;
    r.real = 8;
    r.text = "8";
    s.declare_scalar(VarType::kVariant, 0, c.scope_flag);
    bool reset = r.kind == VariantRecord::kInteger && r.integer == 0;
    EXPECT_EQ(!reset, c.kept) << int{c.kind} << "/" << int{c.scope_flag};
  }
}

// A LocalFrame uses the same stores as the globals, with its own declaration rule.
class StoreLocalFrame : public ::testing::Test {
 protected:
  // A bare VarStores used as one routine's frame through the free functions.
  VarStores frame;
};

// declare_local keeps whatever the slot holds, so the next routine at the same depth sees "left"
// and 5, while the string list still grows to hold index 2.
TEST_F(StoreLocalFrame, DeclarationKeepsThePreviousActivationsValue) {
  declare_local(frame, VarType::kLong, 0, 0);
  write_variable(frame, VarType::kLong, 0, number(5));
  declare_local(frame, VarType::kLong, 0, 0);  // the next routine at the same depth
  EXPECT_EQ(read_number(frame, VarType::kLong, 0), 5);
  declare_local(frame, VarType::kString, 2, 0);
  write_variable(frame, VarType::kString, 2, text("left"));
  declare_local(frame, VarType::kString, 2, 0);
  EXPECT_EQ(read_variable(frame, VarType::kString, 2).text, "left");
  EXPECT_EQ(frame.strings.count(), 3);
}

// Each numeric store grows to index 3, four elements.
TEST_F(StoreLocalFrame, DeclarationGrowsEachStoreToItsIndex) {
  for (VarType t : kNumericTypes) {
    declare_local(frame, t, 3, 0);
    EXPECT_EQ(frame.numeric_store(t).size(), 4 * element_size(t)) << static_cast<int>(t);
  }
}

// A local fixed string is always blanked to the newly declared length, whatever it held before.
TEST_F(StoreLocalFrame, FixedStringIsAlwaysResetToItsLength) {
  declare_local(frame, VarType::kFixedString, 1, 4);
  write_variable(frame, VarType::kFixedString, 1, text("abcdef"));
  EXPECT_EQ(read_variable(frame, VarType::kFixedString, 1).text, "abcd");
  declare_local(frame, VarType::kFixedString, 1, 2);
  EXPECT_EQ(frame.fixed_strings.at(1).text, "  ");
  EXPECT_EQ(frame.fixed_strings.at(1).length, 2);
}

// A frame ignores variant writes: the read yields 0 and is not a string.
TEST_F(StoreLocalFrame, HasNoVariants) {
  write_variable(frame, VarType::kVariant, 0, number(3));
  EXPECT_EQ(read_variable(frame, VarType::kVariant, 0).number, 0);
  EXPECT_FALSE(read_variable(frame, VarType::kVariant, 0).is_string);
}

}  // namespace
}  // namespace tailrun
