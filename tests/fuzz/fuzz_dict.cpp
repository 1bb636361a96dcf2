// Writes the libFuzzer dictionary of the token bytes to standard output, from
// the same tables the executor, the evaluator and the assembler use, so that it
// follows every statement, operator and built-in function as they are added.
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "eval/builtins.hpp"
#include "eval/tokens.hpp"
#include "exec/statements.hpp"
#include "objects/kinds.hpp"

namespace {

void entry(const std::string& name, std::initializer_list<int> bytes) {
  std::string text;
  char hex[8];
  for (int b : bytes) {
    std::snprintf(hex, sizeof hex, "\\x%02X", b & 0xFF);
    text += hex;
  }
  std::printf("%s=\"%s\"\n", name.c_str(), text.c_str());
}

std::string name_of(std::string_view kind, std::string_view mnemonic) {
  std::string name(kind);
  for (char c : mnemonic) name += (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ? c : '_';
  return name;
}

}  // namespace

int main() {
  using namespace tailrun;
  std::printf("# Token bytes of program images, written by fuzz_dict.\n");

  // Image layout: skip block, resource block, a data section of length 4.
  entry("skip_block", {10});
  entry("resource_block", {18});
  entry("empty_data_section", {0, 4, 0, 0, 0});

  for (int code = 1; code < 256; ++code)
    if (const StatementInfo* row = find_tag_statement(static_cast<uint8_t>(code)))
      entry(name_of("stmt_", row->mnemonic), {code});
  for (int code = 0; code < 256; ++code)
    if (const StatementInfo* row = find_general_statement(static_cast<uint8_t>(code)))
      entry(name_of("stmt_", row->mnemonic), {kGeneralTag, code});

  // Expression operands, with the forms that take a VarType.
  const int operand_tags[] = {kTagVariable,     kTagConstant,         kTagArrayElement,
                              kTagBuiltin,      kTagObjectMember,     kTagParameter,
                              kTagCall,         kTagVarArgCall,       kTagLibraryCall,
                              kTagIndirectCall, kTagIndirectVarArgCall, kTagObjectArrayMember,
                              kTagStructField,  kTagStructArrayField, kTagStructSize,
                              kTagStructAddress, kTagStructArrayAddress, kTagLocal};
  for (int tag : operand_tags) entry("operand_" + std::to_string(tag), {tag});
  for (int type = 0; type <= 9; ++type) {
    const std::string name(kVarTypeNames[type]);
    entry("var_" + name, {kTagVariable, type, 0, 0});
    entry("local_" + name, {kTagLocal, type, 0, 0});
    entry("element_" + name, {kTagArrayElement, type, 0, 0, 1});
  }
  entry("const_text", {kTagConstant, 0, 1, 0});
  for (int type = 1; type <= 7; ++type) entry("const_" + std::to_string(type), {kTagConstant, type});
  for (const auto& op : kOperators) entry(name_of("op_", op.mnemonic), {op.code});
  for (int code = 0; code < 256; ++code)
    if (const BuiltinInfo* row = find_builtin(static_cast<uint8_t>(code)))
      entry(name_of("fn_", row->name), {kTagBuiltin, code});
  // Object declarations, and every member of the kinds that have a table, as a
  // statement and as a query on object 0.
  for (int code = kFirstKind; code <= kLastKind; ++code) {
    const KindInfo* kind = find_kind(static_cast<uint8_t>(code));
    if (kind == nullptr) continue;
    std::string lower(kind->name);
    for (char& c : lower) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
    const std::string name = name_of("", lower);
    entry("declare_" + name, {kGeneralTag, 0, 0, 1, code, 0, 0});
    if (kind->members == nullptr) continue;
    for (const MemberInfo& row : kind->members->rows)
      entry(name_of("obj_" + name + "_", row.name), {kTagObjectMember, code, 0, 0, row.code});
  }
  entry("end_tag", {kEndTag});
  entry("continuation", {kContinuationMarker});
  return 0;
}
