/*
 * Reads, writes and declares scalar variables in one VarStores set: numeric types through byte
 * positions in their TypedStore, strings and fixed strings through list slots. Declarations grow
 * the stores until the variable exists. write_variable checks the index first; read_variable
 * checks none of its own.
 */
#include "store/var_stores.hpp"

#include "store/store_limits.hpp"

namespace tailrun {

namespace {

// Appends whole zero elements until the store holds variable `index`.
void grow_numeric(TypedStore& store, VarType t, int32_t index) {
  // Example: kLong index 5 sits at byte 20; with 12 bytes held, needed is 8, and (8 / 4 + 1) * 4 =
  // 12 bytes take the store to 24, holding bytes 20 to 23. With 24 held, needed is -4 and nothing
  // grows.
  int64_t size = element_size(t);
  int64_t needed = variable_position(t, index) - store.size();
  if (needed >= 0) store.append_zeros((needed / size + 1) * size);
}

// Only the two list types grow, each filled with its own empty value; other codes leave the lists
// alone.
void grow_lists(VarStores& s, VarType t, int32_t index) {
  if (t == VarType::kString) s.strings.grow_to_hold(index, std::string());
  if (t == VarType::kFixedString) s.fixed_strings.grow_to_hold(index, TFixString());
}

}  // namespace

void check_variable_index(VarType t, int32_t index) {
  if (index > kMaxVariableIndex) raise_variable_index(index);
  if (index < 0) {
    if (is_numeric(t)) raise_variable_index(index);
    raise_list_index(index);
  }
}

Value read_variable(const VarStores& s, VarType t, int32_t index) {
  switch (t) {
    case VarType::kString:
      return Value::from_text(s.strings.at(index));
    case VarType::kFixedString:
      return Value::from_text(padded_text(s.fixed_strings.at(index)));
    default:
      return Value::from_number(read_number(s, t, index));
  }
}

void write_variable(VarStores& s, VarType t, int32_t index, const Value& v) {
  check_variable_index(t, index);
  switch (t) {
    case VarType::kString:
      s.strings.at(index) = v.text;
      break;
    case VarType::kFixedString:
      assign_text(s.fixed_strings.at(index), v.text);
      break;
    default:
      // The is_numeric test keeps code 9 from indexing past the seven numeric stores.
      if (is_numeric(t)) store_number(s.numeric_store(t), t, variable_position(t, index), v.number);
      break;
  }
}

void declare_scalar(VarStores& s, VarType t, int32_t index, uint8_t scope_flag, double length) {
  check_variable_index(t, index);
  // ScopeFlag 0 resets to 0 or an empty string; any other flag leaves what an earlier declaration
  // stored.
  bool reset = scope_flag == 0;
  if (is_numeric(t)) {
    TypedStore& store = s.numeric_store(t);
    grow_numeric(store, t, index);
    if (reset) store_number(store, t, variable_position(t, index), 0);
  } else if (t == VarType::kString) {
    grow_lists(s, t, index);
    if (reset) s.strings.at(index).clear();
  } else if (t == VarType::kFixedString) {
    grow_lists(s, t, index);
    int32_t n = declared_length(length);
    TFixString& f = s.fixed_strings.at(index);
    // A kept record is renewed only while its text is shorter than its length,
    // which is always the case for a record just created.
    if (reset || static_cast<int64_t>(f.text.size()) < f.length) make_blank(f, n);
  }
}

void declare_local(VarStores& frame, VarType t, int32_t index, double length) {
  check_variable_index(t, index);
  if (is_numeric(t)) {
    grow_numeric(frame.numeric_store(t), t, index);
  } else if (t == VarType::kString) {
    grow_lists(frame, t, index);
  } else if (t == VarType::kFixedString) {
    grow_lists(frame, t, index);
    make_blank(frame.fixed_strings.at(index), declared_length(length));
  }
}

}  // namespace tailrun
