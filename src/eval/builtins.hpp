// The built-in functions (operand tag 6): one row per function code with its
// name in the assembly language, its argument forms and its action. The
// evaluator calls through the table; the assembler and disassembler read it.
#pragma once

#include <cstdint>
#include <string_view>

#include "eval/eval_state.hpp"

namespace tailrun {

// Reads the function's own arguments from the code stream and pushes its value.
using BuiltinFn = void (*)(Runtime& rt, EvalState& s);

struct BuiltinInfo {
  uint8_t code;
  std::string_view name;
  std::string_view args;  // one 'e' per argument expression (each ends with tag 11)
  BuiltinFn fn;           // null while the function is not built yet
};

inline constexpr int kBuiltinCount = 116;  // codes 0 to 115; others do nothing

// The row of a function code, or null for codes that do nothing.
const BuiltinInfo* find_builtin(uint8_t code);
const BuiltinInfo* find_builtin(std::string_view name);

// Runs function `code`: reads its arguments and pushes its value.
void call_builtin(Runtime& rt, EvalState& s, uint8_t code);

}  // namespace tailrun
