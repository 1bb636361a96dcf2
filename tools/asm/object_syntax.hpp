// The text form of objects, shared by the assembler and the disassembler:
// kind names, member names and the byte an ignored-byte operand carries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "objects/kinds.hpp"

namespace tailasm {

// A kind by its name (StringList) or as kind#N; -1 when the text is neither.
inline int kind_code_of(std::string_view name) {
  if (name.starts_with("kind#")) {
    int code = 0;
    for (char c : name.substr(5)) {
      if (c < '0' || c > '9' || code > 255) return -1;
      code = code * 10 + (c - '0');
    }
    return name.size() > 5 && code <= 255 ? code : -1;
  }
  const tailrun::KindInfo* kind = tailrun::find_kind(name);
  return kind == nullptr ? -1 : kind->code;
}

inline std::string kind_text(uint8_t code) {
  const tailrun::KindInfo* kind = tailrun::find_kind(code);
  return kind != nullptr ? std::string(kind->name) : "kind#" + std::to_string(code);
}

inline const tailrun::MemberTable* members_of(uint8_t kind) {
  const tailrun::KindInfo* row = tailrun::find_kind(kind);
  return row == nullptr ? nullptr : row->members;
}

// ".name", or ".mN" for a code without a row.
inline std::string member_text(uint8_t kind, uint8_t code) {
  const tailrun::MemberTable* table = members_of(kind);
  const tailrun::MemberInfo* row = table ? table->find(code) : nullptr;
  return row != nullptr ? "." + std::string(row->name) : ".m" + std::to_string(code);
}

// The member code a name gives (".name" or ".mN"); -1 when there is none.
inline int member_code_of(uint8_t kind, std::string_view name) {
  if (!name.starts_with(".")) return -1;
  name.remove_prefix(1);
  if (const tailrun::MemberTable* table = members_of(kind))
    if (const tailrun::MemberInfo* row = table->find(name)) return row->code;
  if (name.size() < 2 || name[0] != 'm') return -1;
  int code = 0;
  for (char c : name.substr(1)) {
    if (c < '0' || c > '9' || code > 255) return -1;
    code = code * 10 + (c - '0');
  }
  return code <= 255 ? code : -1;
}

// The operand forms of one side of a member; "" for a side that does not
// exist and for codes without a row (they read nothing).
inline std::string_view member_forms(uint8_t kind, uint8_t code, bool query) {
  const tailrun::MemberTable* table = members_of(kind);
  const tailrun::MemberInfo* row = table ? table->find(code) : nullptr;
  if (row == nullptr) return {};
  const std::string_view forms = query ? row->query : row->statement;
  return forms == tailrun::kNoSide ? std::string_view{} : forms;
}

// The statement side of an OLE kind's AutomationCall: its mode byte decides
// whether a value follows, so the assembler and disassembler code it by hand.
inline bool is_automation_call(uint8_t kind, uint8_t code) {
  return (kind == 84 || kind == 86) && code == 1;
}

// The form's window shape: a marker byte (18 before a resource number),
// then the resource number or a file name expression, then the colour.
inline constexpr uint8_t kShapeResourceMarker = 18;
inline bool is_window_shape(uint8_t kind, uint8_t code) { return kind == 30 && code == 70; }

// An ignored byte carries a list marker (1) before another operand and the
// end marker 11 when it is the member's last.
inline uint8_t ignored_byte(std::string_view forms, size_t at) {
  return at + 1 < forms.size() ? 1 : 11;
}

}  // namespace tailasm
