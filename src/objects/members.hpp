// Member tables: one row per member code of a kind, with the operand forms
// of its statement side and of its query side and the action of each. The
// object statements and queries dispatch through these rows; the assembler
// encodes and the disassembler prints from the same rows.
//
// Operand forms, one letter each, in the order the bytes follow the member:
//   n  number (one expression)        f  flag (one expression)
//   t  text (one expression)          x  an expression evaluated and ignored
//   i  ignored byte                   l  expression list: marker, expression, ..., 11
//   S  stream reference: kind, reference tag, index or slot, subscripts for tag 29
//   s  stream reference whose tag 29 reads no subscripts
//   A  array operand: tag, VarType, array number or slot, subscripts, count expression
//   F  structure array field: form byte, structure, field type, field number
//   p  handler position (32 bits)     o  object reference: tag, kind, index
//   r  resource byte                  g  picture or icon (one expression)
//   *  the layout is irregular; the row's own codec in the tools handles it
// A side whose forms are "-" does not exist: the code reads nothing there.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "runtime/runtime.hpp"
#include "store/value.hpp"

namespace tailrun {

// The member being run: the runtime, the kind, the object index and the code.
struct MemberCall {
  Runtime& rt;
  uint8_t kind;
  int32_t index;
  uint8_t member;
};

using MemberStatementFn = void (*)(const MemberCall& call);
// A query answers exactly one value; the dispatcher pushes it.
using MemberQueryFn = Value (*)(const MemberCall& call);

inline constexpr std::string_view kNoSide = "-";

struct MemberInfo {
  uint8_t code;
  std::string_view name;
  std::string_view statement;  // operand forms of the statement side
  MemberStatementFn run;       // null while that side is not built
  std::string_view query;      // operand forms of the query side
  MemberQueryFn answer;        // null while that side is not built
};

struct MemberTable {
  std::span<const MemberInfo> rows;
  std::array<const MemberInfo*, 256> by_code{};
  // The query of codes without a query side (no row, or a row whose query
  // side does not exist); it reads nothing. Null when they push nothing.
  MemberQueryFn other_query = nullptr;

  const MemberInfo* find(uint8_t code) const { return by_code[code]; }
  const MemberInfo* find(std::string_view name) const {
    for (const MemberInfo& row : rows)
      if (row.name == name) return &row;
    return nullptr;
  }
};

constexpr bool member_codes_unique(std::span<const MemberInfo> rows) {
  for (size_t i = 0; i < rows.size(); ++i)
    for (size_t j = i + 1; j < rows.size(); ++j)
      if (rows[i].code == rows[j].code || rows[i].name == rows[j].name) return false;
  return true;
}

// `rows` must outlive the table: a kind's rows are a constant of its own.
constexpr MemberTable make_member_table(std::span<const MemberInfo> rows,
                                        MemberQueryFn other_query = nullptr) {
  MemberTable table{rows, {}, other_query};
  for (const MemberInfo& row : rows) table.by_code[row.code] = &row;
  return table;
}

// A kind's own rows followed by the font members 200 to 213 (font member
// code - 200), which every kind with a font offers through its own actions.
inline constexpr size_t kFontMemberCount = 14;
template <size_t N>
constexpr std::array<MemberInfo, N + kFontMemberCount> with_font_members(
    const MemberInfo (&rows)[N], MemberStatementFn set, MemberQueryFn get) {
  const MemberInfo font[kFontMemberCount] = {
      {200, "fontcolor", "n", set, "", get},
      {201, "fontname", "t", set, "", get},
      {202, "fontsize", "n", set, "", get},
      {203, "addfontstyle", "l", set, "", get},
      {204, "removefontstyle", "l", set, "", get},
      {205, "fontcount", "x", set, "", get},
      {206, "screenfont", "xx", set, "n", get},
      {207, "fonthandle", "n", set, "", get},
      {208, "fontcharset", "n", set, "", get},
      {209, "fontpitch", "n", set, "", get},
      {210, "bold", "n", set, "", get},
      {211, "italic", "n", set, "", get},
      {212, "underline", "n", set, "", get},
      {213, "strikeout", "n", set, "", get},
  };
  std::array<MemberInfo, N + kFontMemberCount> all{};
  for (size_t i = 0; i < N; ++i) all[i] = rows[i];
  for (size_t i = 0; i < kFontMemberCount; ++i) all[N + i] = font[i];
  return all;
}

}  // namespace tailrun
