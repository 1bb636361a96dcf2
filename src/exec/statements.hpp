// The statement encoding: one row per statement tag and per sub-tag of the
// general statement (tag 0), with its mnemonic, its operand forms and its
// action. The executor dispatches through these rows; the assembler encodes
// and the disassembler prints from the same rows.
//
// Operand forms, one letter each, in the order the bytes follow the tag:
//   b  u8 number               h  i16 number           H  u16 number
//   w  i32 number              r  relative jump i32    R  routine entry i32
//   e  expression (ends with its own tag 11)
//   n  newline byte (11 = stay on the line; omitted in the text form means 1)
//   v  variable: VarType u8, index u16            V  scope u8 then a variable
//   a  array element: VarType u8, array u16, subscripts
//   A  whole array: VarType u8, array i16
//   s  subscripts: count u8, then max(count, 1) expressions
//   l  list: items (a marker byte other than 11, then an expression), ended by 11
//   ?  the next operand is optional, announced by a presence byte (11 = absent)
//   *  the layout is irregular; the row's own codec in the tools handles it
#pragma once

#include <cstdint>
#include <string_view>

#include "exec/statement_codes.hpp"
#include "runtime/runtime.hpp"

namespace tailrun {

inline constexpr uint8_t kEndProgramTag = 34;  // EndTag: ends the activation
inline constexpr uint8_t kNewlineStay = 11;    // newline byte: stay on the line

// What a statement tells the executor loop.
enum class Flow : uint8_t { Next, End };

using StatementFn = Flow (*)(Runtime& rt);

struct StatementInfo {
  uint8_t code;
  std::string_view mnemonic;
  std::string_view operands;
  StatementFn fn;  // null while the statement is not built yet; undefined codes have no row
};

// The row of a statement tag (other than 0) or of a general statement sub-tag.
const StatementInfo* find_tag_statement(uint8_t tag);
const StatementInfo* find_general_statement(uint8_t sub_tag);

// Looks a mnemonic up in both tables; `general` tells which one it came from.
const StatementInfo* find_statement(std::string_view mnemonic, bool& general);

}  // namespace tailrun
