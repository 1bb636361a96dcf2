// The expression token encoding: operand tags and operator codes, with the
// names and infix forms the assembler and disassembler use. The evaluator
// dispatches on the same codes.
//
// An expression is postfix: operands push, operators combine, tag 11 ends it.
#pragma once

#include <cstdint>
#include <string_view>

#include "calls/call_codes.hpp"
#include "store/var_type.hpp"

namespace tailrun {

inline constexpr uint8_t kEndTag = 11;  // ends an expression, a list, an optional operand
// kContinuationMarker (33), read by the call protocol, is in calls/call_codes.hpp.

// Names of the VarTypes in the assembly language, indexed by code.
inline constexpr std::string_view kVarTypeNames[] = {
    "str", "byte", "short", "long", "word", "dword", "single", "double", "fstr", "variant"};

// Operand tags.
enum OperandTag : uint8_t {
  kTagVariable = 1,             // VarType u8, index u16
  kTagConstant = 2,             // type u8, value
  kTagArrayElement = 3,         // VarType u8, array u16, subscripts
  kTagBuiltin = 6,              // function code u8, arguments
  kTagObjectMember = 8,         // kind u8, object i16, member u8
  kTagParameter = 12,           // parameter type u8, slot u8, per type
  kTagCall = 13,                // result type u8, argument count u8, entry i32, arguments
  kTagVarArgCall = 15,          // result type u8, unused u8, entry i32, items ended by 11
  kTagLibraryCall = 17,         // result type u8, the library call
  kTagIndirectCall = 27,        // result type u8, argument count u8, entry expr, arguments
  kTagIndirectVarArgCall = 28,  // result type u8, unused u8, entry expr, items
  kTagObjectArrayMember = 29,   // kind u8, array u16, subscripts, member u8
  kTagStructField = 37,
  kTagStructArrayField = 38,
  kTagStructSize = 39,
  kTagStructAddress = 40,
  kTagStructArrayAddress = 41,
  kTagLocal = 42,  // VarType u8, index u16 in the current local frame
};

enum class Assoc : uint8_t { Left, Right };

// One operator: its code, the mnemonic of the postfix form, the infix spelling
// and binding strength (higher binds tighter; 0 = not written infix).
struct OperatorInfo {
  uint8_t code;
  std::string_view mnemonic;
  std::string_view infix;
  uint8_t precedence;
  bool unary;
};

inline constexpr OperatorInfo kOperators[] = {
    {50, "and", "and", 2, false},  // l := Round(l) and Round(r)
    {51, "or", "or", 1, false},    // l := Round(l) or Round(r)
    {52, "xor", "xor", 1, false},  // l := Round(l) xor Round(r)
    {53, "not", "not", 3, true},   // top := not Round(top)
    {54, "add", "+", 5, false},    // sum, or concatenation of strings
    {55, "sub", "-", 5, false},    // difference, or removal of every r from l
    {56, "mul", "*", 6, false},    // product
    {57, "fdiv", "/", 6, false},   // floating quotient
    {58, "pow", "^", 8, false},    // l raised to r
    {59, "mod", "mod", 6, false},  // Round(l) mod Round(r)
    {60, "eq", "=", 4, false},     // -1 when equal, else 0; strings too
    {61, "ne", "<>", 4, false},
    {62, "gt", ">", 4, false},
    {63, "lt", "<", 4, false},
    {64, "ge", ">=", 4, false},
    {65, "le", "<=", 4, false},
    {70, "shl", "shl", 6, false},        // Round(l) shifted left by Round(r) mod 32
    {71, "shr", "shr", 6, false},        // unsigned shift right
    {72, "modinv", "modinv", 6, false},  // k with (l * k) mod r = 1
    {73, "neg", "-", 7, true},           // top := -top
    {74, "div", "div", 6, false},        // Trunc(l + 0.5) div Trunc(r + 0.5)
    {75, "at", "at", 6, false},          // character r of string l
};

inline constexpr const OperatorInfo* find_operator(uint8_t code) {
  for (const auto& op : kOperators)
    if (op.code == code) return &op;
  return nullptr;
}

}  // namespace tailrun
