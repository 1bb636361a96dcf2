// Capacities of the variable tables and growth limits of the stores, with the
// errors raised when a program goes past them. The tables have fixed sizes;
// the growth limits keep a runaway subscript or count from exhausting the
// 32-bit address space, which would otherwise end the process.
#pragma once

#include <cstdint>

namespace tailrun {

inline constexpr int32_t kMaxVariableIndex = 32767;
inline constexpr int32_t kMaxArrayNumber = 100;
inline constexpr int32_t kMaxVariantArrayNumber = 50;
inline constexpr int kMaxDimensions = 5;
// Items 0 to 100 of the VariantStore are the scalar Variants; arrays follow.
inline constexpr int32_t kScalarVariantCount = 101;

// At most 256 MiB in one numeric store and 16 Mi items in one list.
inline constexpr int64_t kMaxStoreBytes = int64_t{1} << 28;
inline constexpr int64_t kMaxListItems = int64_t{1} << 24;
// The longest declared length a fixed string may have.
inline constexpr int32_t kMaxFixedLength = int32_t{1} << 24;

inline constexpr const char* kOutOfMemory = "Out of memory";

// "List index out of bounds (%d)", as the string and record lists report it.
[[noreturn]] void raise_list_index(int64_t index);
// A scalar variable index outside 0 to 32767.
[[noreturn]] void raise_variable_index(int64_t index);
// An array number outside its descriptor table.
[[noreturn]] void raise_array_number(int64_t number);
// A dimension list or subscript list longer than the descriptors hold.
[[noreturn]] void raise_dimensions(int64_t count);
// A write before the first byte of a numeric store.
[[noreturn]] void raise_store_position(int64_t position);
// A Variant array used before its first declaration.
[[noreturn]] void raise_undeclared_variant_array(int64_t number);

}  // namespace tailrun
