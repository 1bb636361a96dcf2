// TypedStore, the record lists and the value conversions of each VarType.
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "store/convert.hpp"
#include "store/record_list.hpp"
#include "store/store_limits.hpp"
#include "store/typed_store.hpp"
#include "store_test_support.hpp"

namespace tailrun {
namespace {

using testing::error_of;

// Copies the store's bytes from data() for size() bytes, so a test can compare the exact layout
// with one vector.
std::vector<uint8_t> bytes_of(const TypedStore& s) {
  return std::vector<uint8_t>(s.data(), s.data() + s.size());
}

// Values go in least significant byte first at a byte position, so 0x01020304 at 0 becomes
// 4,3,2,1. A load may start at any byte: a uint16 read at position 1 takes bytes 3 and 2 and gives
// 0x0203.
TEST(TypedStore, StoresLittleEndianAtBytePositions) {
  TypedStore s;
  s.store<int32_t>(0, 0x01020304);
  s.store<uint16_t>(4, 0xA0B0);
  EXPECT_EQ(bytes_of(s), (std::vector<uint8_t>{4, 3, 2, 1, 0xB0, 0xA0}));
  EXPECT_EQ(s.load<int32_t>(0), 0x01020304);
  EXPECT_EQ(s.load<uint16_t>(4), 0xA0B0);
  EXPECT_EQ(s.load<uint16_t>(1), 0x0203);
}

// A uint16 written at 5 into a one-byte store first fills positions 1 to 4 with zeros, leaving 7
// bytes.
TEST(TypedStore, WriteBeyondEndExtendsWithZeros) {
  TypedStore s;
  s.store<uint8_t>(0, 7);
  s.store<uint16_t>(5, 0xFFFF);
  EXPECT_EQ(bytes_of(s), (std::vector<uint8_t>{7, 0, 0, 0, 0, 0xFF, 0xFF}));
}

// A load never fails and each byte of the value that falls outside the store counts as zero. With
// bytes 0x11,0x22, an int32 at 0 yields 0x2211, and a uint16 at -1 has 0x11 as its high byte,
// giving 0x1100.
TEST(TypedStore, ReadsDeliverOnlyTheBytesInsideTheStore) {
  TypedStore s;
  s.store<uint8_t>(0, 0x11);
  s.store<uint8_t>(1, 0x22);
  EXPECT_EQ(s.load<int32_t>(0), 0x2211);    // two bytes present, two missing
  EXPECT_EQ(s.load<uint16_t>(-1), 0x1100);  // the byte before the start is missing
  EXPECT_EQ(s.load<double>(2), 0.0);        // wholly beyond the end
  EXPECT_EQ(s.load<int32_t>(-1000), 0);     // wholly before the start
  // A position this close to INT64_MAX would overflow if the value's width were added to it, yet
  // the load still yields zero.
  EXPECT_EQ(s.load<int64_t>(INT64_MAX - 2), 0);
  // 1<<32 cut to 32 bits would be position 0, so the zero shows that the whole 64-bit position is
  // used; the next line checks the same for a value that would become 1.
  EXPECT_EQ(s.load<uint8_t>(int64_t{1} << 32), 0);  // not position 0 in 32 bits
  EXPECT_EQ(s.load<uint8_t>(-(int64_t{1} << 32) + 1), 0);
  EXPECT_EQ(s.size(), 2);  // reads never grow the store
}

// Each failed write raises and leaves the store as it was. A negative position gives a message
// that names it. A write that reaches position kMaxStoreBytes gives kOutOfMemory, and so does one
// at INT64_MAX - 1, whose end would overflow.
TEST(TypedStore, RejectsWritesOutsideItsLimits) {
  TypedStore s;
  s.store<uint8_t>(0, 1);
  EXPECT_EQ(error_of([&] { s.store<int32_t>(-2, 5); }), "Store position out of range (-2)");
  EXPECT_EQ(error_of([&] { s.store<uint8_t>(kMaxStoreBytes, 5); }), kOutOfMemory);
  EXPECT_EQ(error_of([&] { s.store<uint16_t>(INT64_MAX - 1, 5); }), kOutOfMemory);
  EXPECT_EQ(error_of([&] { s.append_zeros(kMaxStoreBytes); }), kOutOfMemory);
  EXPECT_EQ(bytes_of(s), std::vector<uint8_t>{1});
}

// append_zeros returns the size before it grows. A zero or negative count adds nothing and still
// returns the current size, so 3, 0 and -4 leave 3 bytes, and the final 2 makes 5.
TEST(TypedStore, AppendZerosReturnsTheFirstNewPosition) {
  TypedStore s;
  EXPECT_EQ(s.append_zeros(3), 0);
  EXPECT_EQ(s.append_zeros(0), 3);
  EXPECT_EQ(s.append_zeros(-4), 3);
  EXPECT_EQ(s.append_zeros(2), 3);
  EXPECT_EQ(bytes_of(s), std::vector<uint8_t>(5, 0));
}

// append(2, "x") adds two records, so the valid indexes are 0 and 1. at raises the list error with
// the index on either side of that range.
TEST(StoreRecordList, IndexOutsideTheListRaisesTheListError) {
  StringStore list;
  list.append(2, "x");
  EXPECT_EQ(list.at(1), "x");
  EXPECT_EQ(error_of([&] { list.at(2); }), "List index out of bounds (2)");
  EXPECT_EQ(error_of([&] { list.at(-1); }), "List index out of bounds (-1)");
}

// grow_to_hold(i, fill) adds records until index i exists. An index already held or a negative one
// changes nothing. An index of kMaxListItems raises kOutOfMemory and leaves the count at 3.
TEST(StoreRecordList, GrowsToHoldAnIndex) {
  FixedStringStore list;
  list.grow_to_hold(2, TFixString());
  ASSERT_EQ(list.count(), 3);
  EXPECT_EQ(list.at(2).length, 1);  // a new record: empty text, declared length 1
  EXPECT_EQ(list.at(2).text, "");
  list.grow_to_hold(1, TFixString{"y", 5});
  list.grow_to_hold(-4, TFixString{"y", 5});
  EXPECT_EQ(list.count(), 3);
  EXPECT_EQ(error_of([&] { list.grow_to_hold(kMaxListItems, TFixString()); }), kOutOfMemory);
  EXPECT_EQ(list.count(), 3);
}

// append_from(start, f) appends f of each record from start to the old end and returns how many it
// added. From a,b,c with start 1 it adds "b!" and "c!" at 3 and 4 and returns 2. A start past the
// end or below zero adds nothing and returns 0.
TEST(StoreRecordList, AppendFromCopiesTheTailInOrder) {
  StringStore list;
  for (const char* s : {"a", "b", "c"}) list.append(1, s);
  EXPECT_EQ(list.append_from(1, [](const std::string& s) { return s + "!"; }), 2);
  EXPECT_EQ(list.append_from(5, [](const std::string& s) { return s; }), 0);
  EXPECT_EQ(list.append_from(-1, [](const std::string& s) { return s; }), 0);
  ASSERT_EQ(list.count(), 5);
  EXPECT_EQ(list.at(3), "b!");
  EXPECT_EQ(list.at(4), "c!");
}

// A value handed to store_number for one type, and the double that load_number should give back.
struct NumberCase {
  VarType type;
  double written;
  double read;
};

class StoreNumberConversion : public ::testing::TestWithParam<NumberCase> {};

TEST_P(StoreNumberConversion, ReadsBackAsTheTypeKeepsIt) {
  const NumberCase& c = GetParam();
  TypedStore s;
  // Writing one element width in checks that positions are in bytes and that store_number
  // zero-fills the first slot; the store should end at two elements.
  int64_t pos = element_size(c.type);  // the second variable of the store
  store_number(s, c.type, pos, c.written);
  EXPECT_EQ(s.size(), 2 * element_size(c.type));
  EXPECT_EQ(load_number(s, c.type, pos), c.read);
}

constexpr double kFltMax = FLT_MAX;

// Integer types truncate toward zero and then keep the low bits: 300 as a byte is 300 - 256 = 44,
// and 70000.9 as a word is 70000 - 65536 = 4464. A single keeps 24 significant bits, so 16777217
// rounds to 16777216. 0x1.fffffefffffffp127 lies below the midpoint between FLT_MAX and 2^128, so
// it rounds down to FLT_MAX.
INSTANTIATE_TEST_SUITE_P(
    AllNumericTypes, StoreNumberConversion,
    ::testing::Values(
        // Truncated toward zero, then the low bits of the narrow types.
        NumberCase{VarType::kByte, 255.9, 255}, NumberCase{VarType::kByte, -0.5, 0},
        NumberCase{VarType::kByte, 256, 0}, NumberCase{VarType::kByte, 300, 44},
        NumberCase{VarType::kByte, 3.7, 3}, NumberCase{VarType::kByte, -1, 255},
        NumberCase{VarType::kShort, -3.7, -3}, NumberCase{VarType::kShort, 32768, -32768},
        NumberCase{VarType::kShort, 65535, -1}, NumberCase{VarType::kShort, -32769, 32767},
        NumberCase{VarType::kWord, -1, 65535}, NumberCase{VarType::kWord, 65536, 0},
        NumberCase{VarType::kWord, 70000.9, 4464},
        NumberCase{VarType::kLong, 2147483647.9, 2147483647},
        NumberCase{VarType::kLong, -2147483648.0, -2147483648.0},
        NumberCase{VarType::kLong, -7.9, -7}, NumberCase{VarType::kDword, -1, -1},
        NumberCase{VarType::kDword, 2147483647, 2147483647},
        // Singles round to the nearest float.
        NumberCase{VarType::kSingle, 0.1, static_cast<double>(0.1f)},
        NumberCase{VarType::kSingle, 16777217, 16777216}, NumberCase{VarType::kSingle, -2.5, -2.5},
        NumberCase{VarType::kSingle, kFltMax, kFltMax},
        NumberCase{VarType::kSingle, 0x1.fffffefffffffp127, kFltMax},
        NumberCase{VarType::kDouble, 0.1, 0.1}, NumberCase{VarType::kDouble, -1e300, -1e300}));

// A value whose conversion to the type must fail, and the exact message of the error it raises.
struct FailureCase {
  VarType type;
  double written;
  const char* message;
};

class StoreFailedConversion : public ::testing::TestWithParam<FailureCase> {};

// The variable first holds 5. Reading 5 after the failed write shows that the conversion is
// checked before any byte changes.
TEST_P(StoreFailedConversion, RaisesAndKeepsTheOldValue) {
  const FailureCase& c = GetParam();
  TypedStore s;
  store_number(s, c.type, 0, 5);
  EXPECT_EQ(error_of([&] { store_number(s, c.type, 0, c.written); }), c.message);
  EXPECT_EQ(load_number(s, c.type, 0), 5);
}

// Every integer type, kByte and kDword included, fails once the truncated value is outside the
// signed 32-bit range, and so does NaN. 0x1.ffffffp127 is exactly the midpoint above FLT_MAX, so
// as a single it rounds to 2^128 and overflows.
INSTANTIATE_TEST_SUITE_P(
    AllNumericTypes, StoreFailedConversion,
    ::testing::Values(FailureCase{VarType::kDword, 4294967295.0, kInvalidFloatOp},
                      FailureCase{VarType::kLong, 2147483648.0, kInvalidFloatOp},
                      FailureCase{VarType::kByte, 2147483648.0, kInvalidFloatOp},
                      FailureCase{VarType::kShort, -2147483649.0, kInvalidFloatOp},
                      FailureCase{VarType::kWord, std::numeric_limits<double>::quiet_NaN(),
                                  kInvalidFloatOp},
                      FailureCase{VarType::kSingle, 1e39, kFloatOverflow},
                      FailureCase{VarType::kSingle, -1e39, kFloatOverflow},
                      FailureCase{VarType::kSingle, 0x1.ffffffp127, kFloatOverflow}));

// Dword bytes load as a signed 32-bit value, so 0xFFFFFFFF yields -1 rather than 4294967295.
TEST(StoreNumberConversion, DwordWithAllBitsSetReadsAsMinusOne) {
  TypedStore s;
  s.store<uint32_t>(0, 0xFFFFFFFFu);
  EXPECT_EQ(load_number(s, VarType::kDword, 0), -1);
}

// The string and variant types have no bytes in a TypedStore: store_number writes nothing,
// load_number yields 0, and the store stays empty.
TEST(StoreNumberConversion, NonNumericTypesStoreNothingAndReadZero) {
  TypedStore s;
  for (VarType t : {VarType::kString, VarType::kFixedString, VarType::kVariant}) {
    store_number(s, t, 0, 12);
    EXPECT_EQ(load_number(s, t, 0), 0);
  }
  EXPECT_EQ(s.size(), 0);
}

struct PaddingCase {
  std::string text;
  int32_t length;
  std::string value;
};

// padded_text adds spaces up to the declared length but never cuts: "abcdefg" stays whole at
// length 5, and a zero or negative length leaves the text as it is.
TEST(StoreFixedString, ValueIsTheTextPaddedToTheDeclaredLength) {
  const PaddingCase cases[] = {
      {"ab", 5, "ab   "}, {"abcdefg", 5, "abcdefg"}, {"", 3, "   "}, {"x", 0, "x"}, {"x", -2, "x"},
  };
  for (const PaddingCase& c : cases) {
    EXPECT_EQ(padded_text(TFixString{c.text, c.length}), c.value) << c.text << "/" << c.length;
  }
}

// assign_text keeps at most the first declared-length bytes, counting an embedded NUL as a byte.
// It never pads and never changes length. A zero or negative length keeps nothing.
TEST(StoreFixedString, AssignmentKeepsTheFirstDeclaredLengthBytes) {
  const PaddingCase cases[] = {
      {"abcdefg", 5, "abcde"},
      {"ab", 5, "ab"},
      {std::string("a\0bcd", 5), 3, std::string("a\0b", 3)},
      {"abc", 0, ""},
      {"abc", -1, ""},
  };
  for (const PaddingCase& c : cases) {
    TFixString f{"old", c.length};
    assign_text(f, c.text);
    EXPECT_EQ(f.text, c.value) << c.text << "/" << c.length;
    EXPECT_EQ(f.length, c.length);
  }
}

// declared_length truncates toward zero. 1e10 is outside the 32-bit range and raises
// kInvalidFloatOp, while a value just above kMaxFixedLength raises kOutOfMemory.
// blank_fixed_string(n) holds n spaces, or none when n is negative, and keeps n as the length.
TEST(StoreFixedString, DeclaredLengthIsTruncatedAndLimited) {
  EXPECT_EQ(declared_length(4.9), 4);
  EXPECT_EQ(declared_length(-3.5), -3);
  EXPECT_EQ(error_of([] { declared_length(1e10); }), kInvalidFloatOp);
  EXPECT_EQ(error_of([] { declared_length(kMaxFixedLength + 1.0); }), kOutOfMemory);
  TFixString f = blank_fixed_string(-3);
  EXPECT_EQ(f.text, "");
  EXPECT_EQ(f.length, -3);
  EXPECT_EQ(blank_fixed_string(3).text, "   ");
}

struct VariantCase {
  Value written;
  uint8_t kind;
  Value read;
};

// write_variant chooses the kind from the value: a whole number in the 32-bit range becomes
// kInteger, other numbers kFloat, text kText. Each record starts as integer 99, so every case also
// checks that the write replaces the old kind.
TEST(StoreVariant, KindFollowsTheWrittenValue) {
  const VariantCase cases[] = {
      {Value::from_number(2.5), VariantRecord::kFloat, Value::from_number(2.5)},
      {Value::from_number(-0.25), VariantRecord::kFloat, Value::from_number(-0.25)},
      {Value::from_number(3.0), VariantRecord::kInteger, Value::from_number(3)},
      {Value::from_number(-2147483648.0), VariantRecord::kInteger,
       Value::from_number(-2147483648.0)},
      {Value::from_text("abc"), VariantRecord::kText, Value::from_text("abc")},
      {Value::from_text(""), VariantRecord::kText, Value::from_text("")},
      // A zero-terminated copy ends at the first NUL byte.
      {Value::from_text(std::string("ab\0cd", 5)), VariantRecord::kText, Value::from_text("ab")},
  };
  for (const VariantCase& c : cases) {
    VariantRecord r;
    set_variant_integer(r, 99);
    write_variant(r, c.written);
    EXPECT_EQ(r.kind, c.kind);
    Value v = read_variant(r);
    EXPECT_EQ(v.is_string, c.read.is_string);
    EXPECT_EQ(v.number, c.read.number);
    EXPECT_EQ(v.text, c.read.text);
  }
}

// A float is kept in the long double field; converting 0.1 back to double returns the same double.
TEST(StoreVariant, FloatsKeepTheirValueInExtendedPrecision) {
  VariantRecord r;
  write_variant(r, Value::from_number(0.1));
  EXPECT_EQ(r.real, static_cast<long double>(0.1));
  EXPECT_EQ(read_variant(r).number, 0.1);
}

// read_variant treats any kind other than kText and kInteger as a float and returns the real
// field, not integer.
TEST(StoreVariant, AnyOtherKindReadsTheFloat) {
  VariantRecord r;
  r.kind = 5;
  r.integer = 7;
  r.real = 1.25L;
  EXPECT_EQ(read_variant(r).number, 1.25);
  EXPECT_FALSE(read_variant(r).is_string);
}

// Numbers outside the 32-bit range raise kInvalidFloatOp, even whole ones like 1e10, and so do
// infinity and NaN. The text written before stays both as the kind and as the value.
TEST(StoreVariant, FailedWriteKeepsTheOldValue) {
  const double bad[] = {1e10, -3e9, std::numeric_limits<double>::infinity(),
                        std::numeric_limits<double>::quiet_NaN()};
  for (double v : bad) {
    VariantRecord r;
    write_variant(r, Value::from_text("kept"));
    EXPECT_EQ(error_of([&] { write_variant(r, Value::from_number(v)); }), kInvalidFloatOp) << v;
    EXPECT_EQ(r.kind, VariantRecord::kText);
    EXPECT_EQ(read_variant(r).text, "kept");
  }
}

}  // namespace
}  // namespace tailrun
