// Arrays: shapes from dimension lists, element positions, declaration and
// re-dimensioning, and element reads and writes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "store/stores.hpp"
#include "store_test_support.hpp"

namespace tailrun {
namespace {

using testing::error_of;

// Tests for how array shapes are built from dimension lists, how subscripts become element
// offsets, and how arrays are placed, read, written and re-dimensioned in the per-type stores. The
// free helpers build values and bounds, and the table-driven tests check make_shape and
// element_offset directly. The fixture owns one Stores object. Every get and put first asks
// element_index for a store position and then hands that position to read_element or
// write_element. Because of this, each access test also checks placement, conversion, and what
// happens to positions outside what was declared.
Value number(double n) { return Value::from_number(n); }
Value text(std::string s) { return Value::from_text(std::move(s)); }

// A lone bound is an upper bound with the lower bound left empty; the shape cases show it then
// behaves as a lower bound of 0 (upto(10) gives extent 11).
Bounds upto(double a) { return Bounds{a, std::nullopt}; }
Bounds from_to(double a, double b) { return Bounds{a, b}; }

// Wraps make_shape so a braced list of bounds can be written inline inside the error lambdas.
ArrayShape shape_of(std::vector<Bounds> dims) { return make_shape(dims); }

struct ShapeCase {
  const char* name;
  std::vector<Bounds> dims;
  std::vector<int32_t> neg_lower;  // then the first entries of each table
  // Per dimension, upper minus lower plus one, truncated: from_to(1, 10) gives 10, and from_to(5,
  // 2) gives -2.
  std::vector<int32_t> extent;
  // All five entries are compared. Entry i is the product of the extents from dimension i on, and
  // entries past the last dimension stay 1, so entry 0 equals the element count when no bound is
  // fractional.
  std::vector<int32_t> multiplier;
  int32_t count;
};

// Copies the first n entries of a fixed-size table so it can be compared with an expected vector;
// the table must hold at least n entries.
template <typename T>
std::vector<int32_t> first(const T& table, size_t n) {
  return std::vector<int32_t>(table.begin(), table.begin() + n);
}

TEST(StoreArrayShape, DimensionListsGiveBoundsExtentsAndMultipliers) {
  const ShapeCase cases[] = {
      {"one bound", {upto(10)}, {0}, {11}, {11, 1, 1, 1, 1}, 11},
      {"one to ten", {from_to(1, 10)}, {-1}, {10}, {10, 1, 1, 1, 1}, 10},
      {"two dimensions", {upto(2), upto(3)}, {0, 0}, {3, 4}, {12, 4, 1, 1, 1}, 12},
      {"three dimensions",
       {from_to(-1, 0), upto(2), from_to(5, 8)},
       {1, 0, -5},
       {2, 3, 4},
       {24, 12, 4, 1, 1},
       24},
      {"five dimensions",
       {upto(1), upto(1), upto(1), upto(1), upto(2)},
       {0, 0, 0, 0, 0},
       {2, 2, 2, 2, 3},
       {48, 24, 12, 6, 3},
       48},
      // The count multiplies the bounds as doubles, the extents are truncated.
      {"fractional bound", {upto(2.5)}, {0}, {3}, {3, 1, 1, 1, 1}, 3},
      {"fractional pair", {from_to(0.5, 2)}, {0}, {2}, {2, 1, 1, 1, 1}, 2},
      {"two fractional", {upto(1.5), upto(1.5)}, {0, 0}, {2, 2}, {4, 2, 1, 1, 1}, 6},
      {"empty", {upto(-1)}, {0}, {0}, {0, 1, 1, 1, 1}, 0},
      {"reversed", {from_to(5, 2)}, {-5}, {-2}, {-2, 1, 1, 1, 1}, -2},
  };
  // neg_lower and extent are compared only over the declared dimensions, while multiplier is
  // compared over its whole table so the trailing 1s are checked too.
  for (const ShapeCase& c : cases) {
    ArrayShape shape = make_shape(c.dims);
    size_t d = c.dims.size();
    EXPECT_EQ(shape.dimensions, static_cast<int>(d)) << c.name;
    EXPECT_EQ(first(shape.neg_lower, d), c.neg_lower) << c.name;
    EXPECT_EQ(first(shape.extent, d), c.extent) << c.name;
    EXPECT_EQ(first(shape.multiplier, 5), c.multiplier) << c.name;
    EXPECT_EQ(shape.count, c.count) << c.name;
  }
}

// Five dimensions fit the descriptor, so six are refused. 70000 times 70000 is 4.9e9, which is
// beyond a 32-bit count, and a lower bound of -3e9 cannot be held either; both raise
// kInvalidFloatOp.
TEST(StoreArrayShape, RejectsListsBeyondTheDescriptor) {
  std::vector<Bounds> six(6, upto(1));
  EXPECT_EQ(error_of([&] { make_shape(six); }), "Too many array dimensions (6)");
  EXPECT_EQ(error_of([] { shape_of({upto(70000), upto(70000)}); }), kInvalidFloatOp);
  EXPECT_EQ(error_of([] { shape_of({from_to(-3e9, 1)}); }), kInvalidFloatOp);
}

struct OffsetCase {
  const char* name;
  std::vector<Bounds> dims;
  std::vector<double> subscripts;
  int64_t offset;
};

// Offsets are relative to the array: the base of 100 given to descriptor does not appear in any
// expected value. Subscripts plus neg_lower are combined with the multipliers. For example, {0, 1,
// 6} over (-1..0, 0..2, 5..8) gives 1*12 + 1*4 + 1*1 = 17. A single subscript of 3 into a 3-by-4
// array yields 3, not 3 times the second extent.
TEST(StoreArrayShape, ElementOffsetFollowsTheDescriptor) {
  const OffsetCase cases[] = {
      {"one bound", {upto(10)}, {10}, 10},
      {"lower bound 1", {from_to(1, 10)}, {1}, 0},
      {"lower bound 1, last", {from_to(1, 10)}, {10}, 9},
      {"two dimensions", {upto(2), upto(3)}, {1, 2}, 6},
      {"last subscript fastest", {upto(2), upto(3)}, {2, 0}, 8},
      {"three dimensions", {from_to(-1, 0), upto(2), from_to(5, 8)}, {0, 1, 6}, 12 + 4 + 1},
      {"truncated toward zero", {upto(2), upto(3)}, {1.9, -0.9}, 4},
      // Not checked against the bounds: the arithmetic decides.
      {"past the end", {upto(2), upto(3)}, {5, 9}, 29},
      {"before the start", {from_to(1, 10)}, {-3}, -4},
      {"fewer subscripts", {upto(2), upto(3)}, {3}, 3},
      {"no subscripts", {upto(2)}, {}, 0},
  };
  for (const OffsetCase& c : cases) {
    ArrayDescriptor d = make_shape(c.dims).descriptor(100);
    EXPECT_EQ(element_offset(d, c.subscripts), c.offset) << c.name;
  }
}

// Subscript lists meet the same five-dimension limit as shapes, and a subscript of 3e9 that cannot
// be held raises kInvalidFloatOp.
TEST(StoreArrayShape, SubscriptErrors) {
  ArrayDescriptor d = shape_of({upto(3)}).descriptor(0);
  std::vector<double> six(6, 0);
  EXPECT_EQ(error_of([&] { element_offset(d, six); }), "Too many array dimensions (6)");
  std::vector<double> huge{3e9};
  EXPECT_EQ(error_of([&] { element_offset(d, huge); }), kInvalidFloatOp);
}

class StoreArrays : public ::testing::Test {
 protected:
  // owned is declared before s, so it is constructed first and s binds to a live object.
  std::unique_ptr<Stores> owned = std::make_unique<Stores>();
  Stores& s = *owned;

  // The returned position already includes the array's base and is scaled by the element size for
  // numeric types (see the numeric placement test).
  int64_t at(VarType t, int32_t n, std::vector<double> subscripts) const {
    return s.element_index(t, n, subscripts);
  }
  void put(VarType t, int32_t n, std::vector<double> subscripts, Value v) {
    s.write_element(t, at(t, n, std::move(subscripts)), v);
  }
  Value get(VarType t, int32_t n, std::vector<double> subscripts) {
    return s.read_element(t, at(t, n, std::move(subscripts)));
  }
};

// In each numeric store, arrays are laid end to end in declaration order. Array 0 has 3*4 = 12
// elements and array 1 has 10, so the store holds 22 elements and array 1 starts at 12 elements'
// worth of bytes.
TEST_F(StoreArrays, NumericArraysFollowEachOtherInTheirStore) {
  const VarType types[] = {VarType::kByte,  VarType::kShort,  VarType::kLong,  VarType::kWord,
                           VarType::kDword, VarType::kSingle, VarType::kDouble};
  for (VarType t : types) {
    int32_t size = element_size(t);
    s.declare_array(t, 0, shape_of({upto(2), upto(3)}));
    s.declare_array(t, 1, shape_of({from_to(1, 10)}));
    EXPECT_EQ(s.arrays.numeric_store(t).size(), 22 * size);
    EXPECT_EQ(s.descriptor(t, 1).base, 12 * size);
    EXPECT_EQ(at(t, 0, {1, 2}), 6 * size);
    EXPECT_EQ(at(t, 1, {1}), 12 * size);
    put(t, 0, {2, 3}, number(-7.5));
    put(t, 1, {10}, number(100));
    // Subscript {2, 3} is 2*4 + 3 = 11, the last element of array 0. Raw loads at byte 11*size and
    // at the computed position must agree.
    EXPECT_EQ(load_number(s.arrays.numeric_store(t), t, 11 * size),
              load_number(s.arrays.numeric_store(t), t, at(t, 0, {2, 3})));
    EXPECT_EQ(get(t, 1, {10}).number, 100) << static_cast<int>(t);
    // Elements that were never written read back as 0.
    EXPECT_EQ(get(t, 1, {9}).number, 0);
  }
}

// Writing to a Byte element follows the scalar conversion: 255.9 truncates to 255, and 300 wraps
// to 300 - 256 = 44. 1e10 raises kInvalidFloatOp and leaves the stored 255 untouched.
TEST_F(StoreArrays, ElementsConvertAsScalarsDo) {
  s.declare_array(VarType::kByte, 0, shape_of({upto(3)}));
  put(VarType::kByte, 0, {1}, number(255.9));
  put(VarType::kByte, 0, {2}, number(300));
  EXPECT_EQ(get(VarType::kByte, 0, {1}).number, 255);
  EXPECT_EQ(get(VarType::kByte, 0, {2}).number, 44);
  EXPECT_EQ(error_of([&] { put(VarType::kByte, 0, {1}, number(1e10)); }), kInvalidFloatOp);
  EXPECT_EQ(get(VarType::kByte, 0, {1}).number, 255);
}

// Array numbers are separate per type. String array 3 does not shift the Byte store, where array 3
// follows the 10 bytes of array 2.
TEST_F(StoreArrays, ArrayNumbersAddressOnlyTheirOwnTable) {
  s.declare_array(VarType::kString, 3, shape_of({upto(4)}));
  s.declare_array(VarType::kByte, 2, shape_of({upto(9)}));
  s.declare_array(VarType::kByte, 3, shape_of({upto(1)}));
  EXPECT_EQ(s.descriptor(VarType::kByte, 3).base, 10);
  EXPECT_EQ(s.descriptor(VarType::kString, 3).base, 0);
  // A descriptor for an array that was never declared is all zero, so its base, and even its
  // multipliers, read 0.
  EXPECT_EQ(s.descriptor(VarType::kLong, 3).base, 0);  // never declared: all zero
  EXPECT_EQ(s.descriptor(VarType::kLong, 3).multiplier[1], 0);
}

// The same range check guards declare_array, redim_array and element_index. Byte numbers up to 100
// and Variant numbers up to 50 are accepted, and negative numbers are refused.
TEST_F(StoreArrays, ArrayNumbersOutsideTheTablesRaise) {
  struct Case {
    VarType type;
    int32_t number;
    const char* message;
  };
  const Case cases[] = {
      {VarType::kByte, 101, "Array number out of range (101)"},
      {VarType::kString, -1, "Array number out of range (-1)"},
      {VarType::kFixedString, 32767, "Array number out of range (32767)"},
      {VarType::kVariant, 51, "Array number out of range (51)"},
  };
  ArrayShape shape = shape_of({upto(1)});
  for (const Case& c : cases) {
    EXPECT_EQ(error_of([&] { s.declare_array(c.type, c.number, shape, 1); }), c.message);
    EXPECT_EQ(error_of([&] { s.redim_array(c.type, c.number, shape, true, 1); }), c.message);
    EXPECT_EQ(error_of([&] { at(c.type, c.number, {0}); }), c.message);
  }
  s.declare_array(VarType::kByte, 100, shape);
  s.declare_array(VarType::kVariant, 50, shape);
  // Only the Byte array 100 of two elements added bytes: the failed declarations allocated
  // nothing, and the Variant array lives outside the numeric stores.
  EXPECT_EQ(s.arrays.numeric_store(VarType::kByte).size(), 2);
}

// Declaring an array again appends fresh storage at the end of the store at base 10. The old 10
// bytes, including the 9 at position 4, stay in the store but are no longer reached through the
// array.
TEST_F(StoreArrays, RedeclaringAbandonsTheOldStorage) {
  s.declare_array(VarType::kByte, 0, shape_of({upto(9)}));
  put(VarType::kByte, 0, {4}, number(9));
  s.declare_array(VarType::kByte, 0, shape_of({upto(9)}));
  EXPECT_EQ(s.descriptor(VarType::kByte, 0).base, 10);
  EXPECT_EQ(get(VarType::kByte, 0, {4}).number, 0);
  EXPECT_EQ(s.arrays.numeric_store(VarType::kByte).load<uint8_t>(4), 9);
}

// A zero count (upto(-1)) or a negative count (5..2) adds no storage. The descriptor is still
// written, with base at the current end of the store (16 bytes after four Long elements) and the
// reversed bounds kept.
TEST_F(StoreArrays, EmptyArrayAllocatesNothingButGetsItsDescriptor) {
  s.declare_array(VarType::kLong, 0, shape_of({upto(3)}));
  s.declare_array(VarType::kLong, 1, shape_of({upto(-1)}));
  s.declare_array(VarType::kString, 1, shape_of({from_to(5, 2)}));
  EXPECT_EQ(s.arrays.numeric_store(VarType::kLong).size(), 16);
  EXPECT_EQ(s.descriptor(VarType::kLong, 1).base, 16);
  EXPECT_EQ(s.arrays.strings.count(), 0);
  EXPECT_EQ(s.descriptor(VarType::kString, 1).neg_lower[0], -5);
}

// A declaration that would exceed the store limit raises kOutOfMemory before anything changes. The
// earlier two-element Double array keeps its 16 bytes and its descriptor, and neither string list
// gains items.
TEST_F(StoreArrays, ArraysBeyondTheStoreLimitAreRejectedWhole) {
  s.declare_array(VarType::kDouble, 0, shape_of({upto(1)}));
  EXPECT_EQ(error_of([&] { s.declare_array(VarType::kDouble, 0, shape_of({upto(1e8)})); }),
            kOutOfMemory);
  EXPECT_EQ(error_of([&] { s.declare_array(VarType::kString, 0, shape_of({upto(1e8)})); }),
            kOutOfMemory);
  // The fourth argument is the fixed-string length, so this asks for 1e6+1 records of length 1e4.
  EXPECT_EQ(
      error_of([&] { s.declare_array(VarType::kFixedString, 0, shape_of({upto(1e6)}), 1e4); }),
      kOutOfMemory);
  EXPECT_EQ(s.arrays.numeric_store(VarType::kDouble).size(), 16);
  EXPECT_EQ(s.descriptor(VarType::kDouble, 0).multiplier[0], 2);
  EXPECT_EQ(s.arrays.strings.count(), 0);
  EXPECT_EQ(s.arrays.fixed_strings.count(), 0);
}

// A two-element Word array fills 4 bytes. Reading {50} at byte 100, past the end, returns 0
// without growing the store. Writing {5} at byte 10 grows it to 12 bytes with zero fill. A read at
// byte -2 also gives 0, but a write there raises.
TEST_F(StoreArrays, NumericElementsOutsideTheStore) {
  s.declare_array(VarType::kWord, 0, shape_of({upto(1)}));
  EXPECT_EQ(get(VarType::kWord, 0, {50}).number, 0);
  put(VarType::kWord, 0, {5}, number(3));  // extends the store with zeros
  EXPECT_EQ(s.arrays.numeric_store(VarType::kWord).size(), 12);
  EXPECT_EQ(get(VarType::kWord, 0, {5}).number, 3);
  EXPECT_EQ(get(VarType::kWord, 0, {-1}).number, 0);
  EXPECT_EQ(error_of([&] { put(VarType::kWord, 0, {-1}, number(3)); }),
            "Store position out of range (-2)");
}

// String elements are list items, one per element. Writing item 20 of a five-item list pads it
// with empty strings to 21 items, and a read past the end pads the list too. A negative index
// raises for both reads and writes and leaves the count unchanged.
TEST_F(StoreArrays, StringElementsExtendTheListWhenNeeded) {
  s.declare_array(VarType::kString, 0, shape_of({upto(4)}));
  put(VarType::kString, 0, {20}, text("far"));
  ASSERT_EQ(s.arrays.strings.count(), 21);
  EXPECT_EQ(get(VarType::kString, 0, {20}).text, "far");
  EXPECT_EQ(get(VarType::kString, 0, {19}).text, "");
  Value v = get(VarType::kString, 0, {30});  // a read extends the list too
  EXPECT_TRUE(v.is_string);
  EXPECT_EQ(v.text, "");
  EXPECT_EQ(s.arrays.strings.count(), 31);
  EXPECT_EQ(error_of([&] { get(VarType::kString, 0, {-1}); }), "List index out of bounds (-1)");
  EXPECT_EQ(error_of([&] { put(VarType::kString, 0, {-2}, text("x")); }),
            "List index out of bounds (-2)");
  EXPECT_EQ(s.arrays.strings.count(), 31);
}

// The length 4.7 truncates to 4, and each record starts as four spaces. Longer text is cut to the
// length and shorter text is padded with spaces. Unlike plain strings, a read past the three
// records raises instead of extending the list.
TEST_F(StoreArrays, FixedStringElementsKeepTheirDeclaredLength) {
  s.declare_array(VarType::kFixedString, 0, shape_of({upto(2)}), 4.7);
  ASSERT_EQ(s.arrays.fixed_strings.count(), 3);
  EXPECT_EQ(get(VarType::kFixedString, 0, {2}).text, "    ");
  put(VarType::kFixedString, 0, {1}, text("abcdef"));
  put(VarType::kFixedString, 0, {2}, text("ab"));
  EXPECT_EQ(get(VarType::kFixedString, 0, {1}).text, "abcd");
  EXPECT_EQ(get(VarType::kFixedString, 0, {2}).text, "ab  ");
  EXPECT_EQ(s.arrays.fixed_strings.at(2).length, 4);
  EXPECT_EQ(error_of([&] { get(VarType::kFixedString, 0, {3}); }), "List index out of bounds (3)");
}

// Variant arrays share the variant list with scalars and start after the reserved scalar items.
// Element 1 lands at list position 102, so element 3 would be 104, one past the last item.
TEST_F(StoreArrays, VariantArraysFollowTheScalarVariants) {
  s.declare_scalar(VarType::kVariant, 2, 0);
  s.declare_array(VarType::kVariant, 0, shape_of({upto(2)}));
  EXPECT_EQ(s.descriptor(VarType::kVariant, 0).base, kScalarVariantCount);
  EXPECT_EQ(s.variants.count(), kScalarVariantCount + 3);
  put(VarType::kVariant, 0, {1}, number(2.5));
  put(VarType::kVariant, 0, {2}, text("t"));
  EXPECT_EQ(s.variants.at(102).kind, VariantRecord::kFloat);
  EXPECT_EQ(get(VarType::kVariant, 0, {1}).number, 2.5);
  EXPECT_EQ(get(VarType::kVariant, 0, {2}).text, "t");
  EXPECT_EQ(get(VarType::kVariant, 0, {0}).number, 0);
  EXPECT_EQ(s.variants.at(100).kind, VariantRecord::kInteger);
  EXPECT_EQ(error_of([&] { get(VarType::kVariant, 0, {3}); }), "List index out of bounds (104)");
}

// A scalar declared at 150, beyond the reserved items, moves the next array's base to just after
// it.
TEST_F(StoreArrays, ScalarVariantsBeyondTheReservedItemsPushArraysBack) {
  s.declare_scalar(VarType::kVariant, 150, 0);
  s.declare_array(VarType::kVariant, 1, shape_of({upto(0)}));
  EXPECT_EQ(s.descriptor(VarType::kVariant, 1).base, 151);
}

// Unlike the numeric tables, an undeclared Variant array has no zero descriptor to fall back on,
// so computing a position raises.
TEST_F(StoreArrays, UndeclaredVariantArrayHasNoDescriptor) {
  EXPECT_EQ(error_of([&] { at(VarType::kVariant, 3, {0}); }), "Variant array not declared (3)");
}

// Without preserve, redim_array acts as a fresh declaration. Six new Long elements are appended
// after the old four (16 + 24 = 40 bytes), and the earlier 5 is no longer visible.
TEST_F(StoreArrays, RedimWithoutPreserveIsADeclaration) {
  s.declare_array(VarType::kLong, 0, shape_of({upto(3)}));
  put(VarType::kLong, 0, {1}, number(5));
  s.redim_array(VarType::kLong, 0, shape_of({upto(5)}), false);
  EXPECT_EQ(s.descriptor(VarType::kLong, 0).base, 16);
  EXPECT_EQ(s.arrays.numeric_store(VarType::kLong).size(), 40);
  EXPECT_EQ(get(VarType::kLong, 0, {1}).number, 0);
}

// With preserve, the new storage is still appended, so the store ends up holding both the old and
// the new elements: (old_upper + 1 + new_upper + 1) elements. Elements up to the smaller upper
// bound keep their values, and grown elements are 0.
TEST_F(StoreArrays, RedimPreserveKeepsNumericElements) {
  struct Case {
    VarType type;
    double old_upper;
    double new_upper;
  };
  const Case cases[] = {
      {VarType::kByte, 9, 19},   // grown
      {VarType::kWord, 9, 4},    // shrunk
      {VarType::kDouble, 3, 3},  // same size
  };
  for (const Case& c : cases) {
    s.declare_array(c.type, 7, shape_of({upto(c.old_upper)}));
    for (int i = 0; i <= c.old_upper; ++i) put(c.type, 7, {double(i)}, number(i + 1));
    s.redim_array(c.type, 7, shape_of({upto(c.new_upper)}), true);
    for (int i = 0; i <= c.new_upper; ++i) {
      double expected = i <= c.old_upper ? i + 1 : 0;
      EXPECT_EQ(get(c.type, 7, {double(i)}).number, expected) << static_cast<int>(c.type) << i;
    }
    EXPECT_EQ(s.arrays.numeric_store(c.type).size(),
              (c.old_upper + c.new_upper + 2) * element_size(c.type));
  }
}

// The copy runs from the old base for the new size, stopping at the end of the store, not at the
// old array's end. Array 0 grown to five bytes therefore picks up array 1's two bytes, and only
// the fifth byte is 0. Array 1 itself is left as it was.
TEST_F(StoreArrays, RedimPreserveCopiesUpToTheEndOfTheStore) {
  s.declare_array(VarType::kByte, 0, shape_of({upto(1)}));
  s.declare_array(VarType::kByte, 1, shape_of({upto(1)}));
  for (int i = 0; i < 2; ++i) {
    put(VarType::kByte, 0, {double(i)}, number(10 + i));
    put(VarType::kByte, 1, {double(i)}, number(20 + i));
  }
  s.redim_array(VarType::kByte, 0, shape_of({upto(4)}), true);
  const double expected[] = {10, 11, 20, 21, 0};  // array 1's bytes came along
  for (int i = 0; i < 5; ++i) EXPECT_EQ(get(VarType::kByte, 0, {double(i)}).number, expected[i]);
  EXPECT_EQ(get(VarType::kByte, 1, {0}).number, 20);
}

// Array 5 was never declared, so its zero descriptor gives base 0. The preserve copy then starts
// at the beginning of the store, and array 4's -3 shows up as element 0.
TEST_F(StoreArrays, RedimPreserveOfAnUndeclaredArrayCopiesFromTheStart) {
  s.declare_array(VarType::kShort, 4, shape_of({upto(0)}));
  put(VarType::kShort, 4, {0}, number(-3));
  s.redim_array(VarType::kShort, 5, shape_of({upto(1)}), true);  // base 0, zero descriptor
  EXPECT_EQ(get(VarType::kShort, 5, {0}).number, -3);
  EXPECT_EQ(get(VarType::kShort, 5, {1}).number, 0);
}

// String preserve appends every item from the old base to the end of the list, followed by new
// empty items. Here that is 3 copied plus 5 new, making 8.
TEST_F(StoreArrays, RedimPreserveOfStringsAppendsEveryItemFromTheOldBase) {
  s.declare_array(VarType::kString, 0, shape_of({upto(2)}));
  for (int i = 0; i < 3; ++i) put(VarType::kString, 0, {double(i)}, text(std::to_string(i)));
  s.redim_array(VarType::kString, 0, shape_of({upto(4)}), true);
  EXPECT_EQ(s.arrays.strings.count(), 8);
  EXPECT_EQ(get(VarType::kString, 0, {2}).text, "2");
  EXPECT_EQ(get(VarType::kString, 0, {4}).text, "");
  // Shrinking still copies all the items from the old base on.
  s.redim_array(VarType::kString, 0, shape_of({upto(0)}), true);
  // Shrinking to one element still copies the five items from base 3 on. That gives 8 + 5 = 13
  // items at base 8, and element 2 stays readable because subscripts are not checked against the
  // bounds.
  EXPECT_EQ(s.arrays.strings.count(), 13);
  EXPECT_EQ(s.descriptor(VarType::kString, 0).base, 8);
  EXPECT_EQ(get(VarType::kString, 0, {0}).text, "0");
  EXPECT_EQ(get(VarType::kString, 0, {2}).text, "2");
}

// Records are kept only while the length stays 3. Re-dimensioning with length 5 leaves every
// element as five blank spaces, each with a record length of 5.
TEST_F(StoreArrays, RedimPreserveOfFixedStringsKeepsRecordsOfTheSameLength) {
  s.declare_array(VarType::kFixedString, 0, shape_of({upto(1)}), 3);
  put(VarType::kFixedString, 0, {0}, text("abc"));
  s.redim_array(VarType::kFixedString, 0, shape_of({upto(2)}), true, 3);
  EXPECT_EQ(get(VarType::kFixedString, 0, {0}).text, "abc");
  EXPECT_EQ(get(VarType::kFixedString, 0, {2}).text, "   ");
  s.redim_array(VarType::kFixedString, 0, shape_of({upto(2)}), true, 5);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(get(VarType::kFixedString, 0, {double(i)}).text, "     ");
    EXPECT_EQ(s.arrays.fixed_strings.at(at(VarType::kFixedString, 0, {double(i)})).length, 5);
  }
}

// The preserved Variant array is appended at the old end of the list, 103, and the list grows to
// 106. The new array keeps the text and number it held, and the added element reads 0.
TEST_F(StoreArrays, RedimPreserveOfVariantsKeepsTheirValues) {
  s.declare_array(VarType::kVariant, 0, shape_of({upto(1)}));
  put(VarType::kVariant, 0, {0}, text("v"));
  put(VarType::kVariant, 0, {1}, number(0.5));
  s.redim_array(VarType::kVariant, 0, shape_of({upto(2)}), true);
  EXPECT_EQ(s.descriptor(VarType::kVariant, 0).base, 103);
  EXPECT_EQ(get(VarType::kVariant, 0, {0}).text, "v");
  EXPECT_EQ(get(VarType::kVariant, 0, {1}).number, 0.5);
  EXPECT_EQ(get(VarType::kVariant, 0, {2}).number, 0);
  EXPECT_EQ(s.variants.count(), 106);
  // A Variant array never declared has nothing to keep.
  s.redim_array(VarType::kVariant, 1, shape_of({upto(1)}), true);
  EXPECT_EQ(s.descriptor(VarType::kVariant, 1).base, 106);
  EXPECT_EQ(s.variants.count(), 108);
}

}  // namespace
}  // namespace tailrun
