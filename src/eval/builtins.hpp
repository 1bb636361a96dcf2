// The built-in functions (operand tag 6): one row per function code with its
// name in the assembly language, its argument forms and its action. The
// evaluator calls through the table; the assembler and disassembler read it.
#pragma once

#include <cstdint>
#include <string_view>

#include "eval/eval_state.hpp"
#include "eval/number_function.hpp"

namespace tailrun {

// Reads the function's own arguments from the code stream and pushes its value.
using BuiltinFn = void (*)(Runtime& rt, EvalState& s);

// Argument forms, one letter each, in the order the bytes follow the function code:
//   e  expression (ends with its own tag 11)
//   ?  the next operand is optional, announced by a presence byte (11 = absent)
//   l  list: items (a marker byte other than 11, then an expression), ended by 11
//   b  u8 number          h  i16 number          R  routine entry i32
//   a  array: VarType u8 and array number i16; or 12, parameter slot u8 and VarType u8
//      for an array passed by reference
//   v  Variant: 1 and index u16; 3, array number u16 and subscripts; or 12, parameter
//      type u8 and slot u8, followed by subscripts unless the type is 9
//   m  variable whose address is taken: kind u8 (1 global, 42 local, any other an array
//      element), number u16, VarType u8, and for array elements of VarTypes 0 to 7 the
//      subscripts
struct BuiltinInfo {
  uint8_t code;
  std::string_view name;
  std::string_view args;  // the argument forms above
  BuiltinFn fn;           // null while the function is not built yet
  // For a function of one number, the function itself: compiled calls
  // (eval/text_tree.cpp) apply it to their argument's value.
  NumberFn number = nullptr;
};

inline constexpr int kBuiltinCount = 116;  // codes 0 to 115; others do nothing

// The row of a function code, or null for codes that do nothing.
const BuiltinInfo* find_builtin(uint8_t code);
const BuiltinInfo* find_builtin(std::string_view name);

// Runs function `code`: reads its arguments and pushes its value.
void call_builtin(Runtime& rt, EvalState& s, uint8_t code);

}  // namespace tailrun
