// Reading and writing the fields of a structure record. A field's offset is
// the sum of the sizes before it; array fields reach their element through
// the field's array number, plus the element's share for structure arrays.
#include <algorithm>
#include <cstring>

#include "base/error.hpp"
#include "eval/evaluator.hpp"
#include "native/structures.hpp"
#include "store/convert.hpp"

namespace tailrun {

namespace {

void check_field(const StructRecord& r, uint16_t field) {
  if (field >= r.field_sizes.size())
    raise("Structure field " + std::to_string(field) + " is not declared");
}

int64_t field_offset(const StructRecord& r, uint16_t field) {
  check_field(r, field);
  int64_t offset = 0;
  for (size_t i = 0; i < field; ++i) offset += r.field_sizes[i];
  return offset;
}

// n bytes of the data from `at`; bytes beyond its end read as zeros.
std::string read_bytes(const TypedStore& data, int64_t at, int32_t n) {
  std::string out(static_cast<size_t>(std::max(n, 0)), '\0');
  const int64_t first = std::max<int64_t>(at, 0);
  const int64_t last = std::min<int64_t>(at + n, data.size());
  if (last > first)
    std::memcpy(out.data() + (first - at), data.data() + first, static_cast<size_t>(last - first));
  return out;
}

void write_bytes(TypedStore& data, int64_t at, const std::string& bytes) {
  for (size_t i = 0; i < bytes.size(); ++i)
    data.store(at + static_cast<int64_t>(i), static_cast<uint8_t>(bytes[i]));
}

// The first n characters, padded with spaces to exactly n.
std::string fitted(const std::string& text, int32_t n) {
  std::string out = text.substr(0, static_cast<size_t>(std::max(n, 0)));
  out.resize(static_cast<size_t>(std::max(n, 0)), ' ');
  return out;
}

struct ElementPlace {
  VarType type;
  int64_t position;
};

// The element of an array field that the subscripts after the field select,
// within the share of element k.
ElementPlace array_field_element(Runtime& rt, int64_t number, uint8_t type, uint16_t field,
                                 int32_t k) {
  const StructRecord& r = structure_record(rt, number);
  check_field(r, field);
  const int16_t array = field < r.field_arrays.size() ? r.field_arrays[field] : 0;
  const int64_t stride = field < r.field_strides.size() ? r.field_strides[field] : 0;
  const VarType t = static_cast<VarType>(type - 13);
  const Subscripts s = read_subscripts(rt);
  const int64_t index = rt.stores.element_index(
      t, array, std::span<const double>(s.values.data(), static_cast<size_t>(s.count)));
  return ElementPlace{t, index + k * stride};
}

void write_fixed_element(Runtime& rt, int64_t position, const std::string& text) {
  TFixString& f = rt.stores.arrays.fixed_strings.at(position);
  f.text = fitted(text, f.length);
}

}  // namespace

bool read_structure_field(Runtime& rt, int64_t number, uint8_t type, uint16_t field, int32_t k,
                          Value& out) {
  if (type >= 1 && type <= kFixedField) {
    const StructRecord& r = structure_record(rt, number);
    const int64_t offset = field_offset(r, field);
    if (type == kFixedField)
      out = Value::from_text(read_bytes(r.data, offset, r.field_sizes[field]));
    else
      out = Value::from_number(load_number(r.data, static_cast<VarType>(type), offset));
    return true;
  }
  if (!is_array_field(type)) return false;
  const ElementPlace e = array_field_element(rt, number, type, field, k);
  if (type == kFixedArrayField)
    out = Value::from_text(rt.stores.arrays.fixed_strings.at(e.position).text);
  else
    out = rt.stores.read_element(e.type, e.position);
  return true;
}

void write_structure_field(Runtime& rt, int64_t number, uint8_t type, uint16_t field, int32_t k,
                           FixedWriteErrors errors) {
  if (type >= 1 && type <= kFixedField) {
    const Value v = eval_value(rt);
    // Found after the evaluation, which may have declared structures.
    StructRecord& r = structure_record(rt, number);
    const int64_t offset = field_offset(r, field);
    if (type == kFixedField)
      write_bytes(r.data, offset, fitted(v.text, r.field_sizes[field]));
    else
      store_number(r.data, static_cast<VarType>(type), offset, v.number);
    return;
  }
  if (!is_array_field(type)) return;
  const ElementPlace e = array_field_element(rt, number, type, field, k);
  const Value v = eval_value(rt);
  if (type != kFixedArrayField) {
    rt.stores.write_element(e.type, e.position, v);
  } else if (errors == FixedWriteErrors::Raise) {
    write_fixed_element(rt, e.position, v.text);
  } else {
    try {
      write_fixed_element(rt, e.position, v.text);
    } catch (const RuntimeError&) {
      // A structure variable's fixed-string element write ends quietly.
    }
  }
}

}  // namespace tailrun
