// The raw memory statements and functions, and the address of a variable.
#include "base/numeric.hpp"
#include "calls/frames.hpp"
#include "eval/evaluator.hpp"
#include "image/outside_access.hpp"
#include "native/native_handlers.hpp"
#include "native/raw_memory.hpp"
#include "native/structures.hpp"

namespace tailrun {

namespace {

constexpr uint8_t kGlobalKind = 1;
constexpr uint8_t kLocalKind = 42;

// Makes the numeric store hold n bytes at `position`, so that the address
// given out points into storage the variable really has.
void make_room(TypedStore& store, int64_t position, int64_t n) {
  if (position >= 0 && position + n > store.size()) store.append_zeros(position + n - store.size());
}

int32_t text_address(const std::string& text) { return text.empty() ? 0 : address_of(text.data()); }

// A scalar variable of a set of stores (the globals or a local frame).
int32_t scalar_address(VarStores& stores, uint8_t type, int16_t index) {
  const VarType t = static_cast<VarType>(type);
  if (is_numeric(t)) {
    check_variable_index(t, index);
    TypedStore& store = stores.numeric_store(t);
    const int64_t position = variable_position(t, index);
    make_room(store, position, element_size(t));
    return address_of(store.data() + position);
  }
  if (t == VarType::kString) return text_address(stores.strings.at(index));
  if (t == VarType::kFixedString) return text_address(stores.fixed_strings.at(index).text);
  return -1;
}

// An array element: numeric types and strings read their subscripts; for the
// other types nothing more is read and the address is 0.
int32_t element_address(Runtime& rt, uint8_t type, int16_t array) {
  const VarType t = static_cast<VarType>(type);
  if (type > 7) return 0;
  const Subscripts s = read_subscripts(rt);
  const int64_t position = rt.stores.element_index(
      t, array, std::span<const double>(s.values.data(), static_cast<size_t>(s.count)));
  if (t == VarType::kString) {
    rt.stores.arrays.strings.grow_to_hold(position, std::string());
    return text_address(rt.stores.arrays.strings.at(position));
  }
  TypedStore& store = rt.stores.arrays.numeric_store(t);
  make_room(store, position, element_size(t));
  return static_cast<int32_t>(address_of(store.data()) + position);
}

}  // namespace

Flow stmt_memory_copy(Runtime& rt) {
  const int32_t destination = eval_trunc(rt);
  const int32_t source = eval_trunc(rt);
  const int32_t count = eval_trunc(rt);
  require_outside_access(rt, "memory copy");
  copy_memory(destination, source, count);
  return Flow::Next;
}

Flow stmt_memory_fill(Runtime& rt) {
  const int32_t address = eval_trunc(rt);
  const int32_t value = eval_trunc(rt);
  const int32_t count = eval_trunc(rt);
  require_outside_access(rt, "memory fill");
  fill_memory(address, static_cast<uint8_t>(value), count);
  return Flow::Next;
}

void fn_variable_address(Runtime& rt, EvalState& s) {
  CodeStream& c = rt.code;
  const uint8_t kind = c.u8();
  const int16_t number = c.i16();
  const uint8_t type = c.u8();
  if (kind == kGlobalKind) {
    s.push_number(scalar_address(rt.stores.globals, type, number));
  } else if (kind == kLocalKind) {
    s.push_number(scalar_address(current_locals(rt), type, number));
  } else {
    s.push_number(element_address(rt, type, number));
  }
}

void fn_text_at(Runtime& rt, EvalState& s) {
  const int32_t address = eval_round(rt);
  if (address != 0) require_outside_access(rt, "text at an address");
  s.push_string(text_at(address));
}

void fn_memory_compare(Runtime& rt, EvalState& s) {
  const int32_t a = eval_trunc(rt);
  const int32_t b = eval_trunc(rt);
  const int32_t n = eval_trunc(rt);
  if (n > 0) require_outside_access(rt, "memory compare");
  s.push_number(memory_equal(a, b, n) ? -1 : 0);
}

}  // namespace tailrun
