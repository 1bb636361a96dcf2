// VarStores: one set of stores with a numeric TypedStore for each of
// VarTypes 1 to 7, a string list and a fixed-string list. The global
// variables, every procedure's LocalFrame and the ArrayStores share this
// layout; the functions here read, write and declare scalar variables of
// VarTypes 0 to 8 in any such set.
#pragma once

#include <array>
#include <cstdint>

#include "store/convert.hpp"
#include "store/record_list.hpp"
#include "store/typed_store.hpp"
#include "store/value.hpp"
#include "store/var_type.hpp"

namespace tailrun {

struct VarStores {
  std::array<TypedStore, kNumericTypeCount> numeric;  // VarTypes 1 to 7 in code order
  StringStore strings;
  FixedStringStore fixed_strings;

  TypedStore& numeric_store(VarType t) { return numeric[static_cast<size_t>(t) - 1]; }
  const TypedStore& numeric_store(VarType t) const { return numeric[static_cast<size_t>(t) - 1]; }
};

// Byte position of numeric variable `index` in its store.
inline int64_t variable_position(VarType t, int32_t index) {
  return int64_t{index} * element_size(t);
}

// The value of numeric variable `index` (VarTypes 1 to 7; 0 for any other type).
inline double read_number(const VarStores& s, VarType t, int32_t index) {
  if (!is_numeric(t)) return 0;
  return load_number(s.numeric_store(t), t, variable_position(t, index));
}

// Raises unless `index` can name a variable: 0 to 32767. A negative index
// into a list raises the list's own index error.
void check_variable_index(VarType t, int32_t index);

// Variable `index` as an expression reads it: numbers for VarTypes 1 to 7,
// strings for 0 and 8. Other codes (a set has no Variants) read as 0.
Value read_variable(const VarStores& s, VarType t, int32_t index);

// Stores an expression's result into variable `index`: numeric types take
// the number, string types the text. Other codes store nothing.
void write_variable(VarStores& s, VarType t, int32_t index, const Value& v);

// A global declaration of VarTypes 0 to 8. ScopeFlag 0 resets the variable;
// any other value keeps an existing one. `length` is the declared length
// of a fixed string, ignored for other types.
void declare_scalar(VarStores& s, VarType t, int32_t index, uint8_t scope_flag, double length);

// A declaration inside a routine: the variable is made to exist in the
// frame and keeps whatever an earlier activation left there; a fixed
// string is always reset to its declared length of spaces.
void declare_local(VarStores& frame, VarType t, int32_t index, double length);

}  // namespace tailrun
