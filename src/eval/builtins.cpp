#include "eval/builtins.hpp"

#include <array>

#include "base/error.hpp"

namespace tailrun {

namespace {

constexpr BuiltinInfo kBuiltins[] = {
    {0, "val", "e", nullptr},
    {1, "str", "e", nullptr},
};

constexpr std::array<const BuiltinInfo*, 256> index_builtins() {
  std::array<const BuiltinInfo*, 256> table{};
  for (const auto& row : kBuiltins) table[row.code] = &row;
  return table;
}

constexpr auto kByCode = index_builtins();

}  // namespace

const BuiltinInfo* find_builtin(uint8_t code) { return kByCode[code]; }

const BuiltinInfo* find_builtin(std::string_view name) {
  for (const auto& row : kBuiltins)
    if (row.name == name) return &row;
  return nullptr;
}

void call_builtin(Runtime& rt, EvalState& s, uint8_t code) {
  const BuiltinInfo* row = kByCode[code];
  if (row == nullptr) return;  // undefined codes do nothing
  if (row->fn == nullptr)
    raise("Not implemented yet: built-in function " + std::string(row->name));
  row->fn(rt, s);
}

}  // namespace tailrun
