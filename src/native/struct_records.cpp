// Finding structure records and structure array elements, copying records,
// and the address of a record's data.
#include <algorithm>
#include <cstring>

#include "base/error.hpp"
#include "base/numeric.hpp"
#include "eval/evaluator.hpp"
#include "native/raw_memory.hpp"
#include "native/structures.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

namespace {

const ArrayDescriptor& structure_array(Runtime& rt, int32_t number) {
  if (number < 0 || number >= kStructArrayCount) raise_array_number(number);
  const auto& descriptor = rt.native.structures.arrays[static_cast<size_t>(number)];
  if (!descriptor) raise("Structure array " + std::to_string(number) + " is not declared");
  return *descriptor;
}

// The element's offset from the array's first element, from subscripts as
// given: nothing is truncated, so fractional subscripts count as written.
double exact_offset(const ArrayDescriptor& d, const Subscripts& s) {
  double offset = 0;
  const int last = s.count - 1;
  for (int i = 0; i < last; ++i)
    offset += (s.values[i] + d.neg_lower[i]) * static_cast<double>(d.multiplier[i + 1]);
  return offset + s.values[last] + d.neg_lower[last];
}

// Copies the first n entries of `from` over `to`, n being the size of `to`
// (all of `from` when `to` is empty), as a stream copies a prefix.
template <typename List>
void copy_prefix(List& to, const List& from) {
  const size_t n = to.empty() ? from.size() : to.size();
  if (to.empty()) to.resize(n);
  std::copy_n(from.begin(), n, to.begin());
}

template <typename List>
bool prefix_available(const List& to, const List& from) {
  return to.empty() || from.size() >= to.size();
}

void copy_data(TypedStore& to, const TypedStore& from) {
  const int64_t n = to.size() == 0 ? from.size() : to.size();
  if (to.size() == 0) to.append_zeros(n);
  if (n > 0) std::memmove(to.data(), from.data(), static_cast<size_t>(n));
}

// Points every array slot of the record at its array's elements as they are
// now (a store moves when it grows), at this element's own share.
void refresh_slots(Runtime& rt, StructRecord& r) {
  int64_t offset = 0;
  for (size_t n = 0; n < r.field_sizes.size(); offset += r.field_sizes[n], ++n) {
    const uint8_t element_type = n < r.field_elements.size() ? r.field_elements[n] : 0;
    if (element_type == 0 || n >= r.field_arrays.size()) continue;
    const int16_t array = r.field_arrays[n];
    if (array < 0 || array > kMaxArrayNumber || offset + 4 > r.data.size()) continue;
    const VarType t = static_cast<VarType>(element_type);
    const int64_t stride = n < r.field_strides.size() ? r.field_strides[n] : 0;
    const int64_t at = rt.stores.descriptors[element_type][array].base + r.element * stride;
    int64_t slot = at;  // fixed strings: the record number
    if (is_numeric(t)) slot += address_of(rt.stores.arrays.numeric_store(t).data());
    r.data.store(offset, static_cast<uint32_t>(slot));
  }
}

}  // namespace

StructRecord& structure_record(Runtime& rt, int64_t number) {
  auto& records = rt.native.structures.records;
  if (number < 0 || number >= static_cast<int64_t>(records.size())) raise_list_index(number);
  return records[static_cast<size_t>(number)];
}

Subscripts read_subscripts(Runtime& rt) {
  Subscripts s;
  const int count = std::max<int>(rt.code.u8(), 1);
  if (count > kMaxDimensions) raise_dimensions(count);
  for (int i = 0; i < count; ++i) s.values[static_cast<size_t>(i)] = eval_number(rt);
  s.count = count;
  return s;
}

StructElement read_structure_element(Runtime& rt, int32_t array_number, ElementRounding rounding) {
  const Subscripts subscripts = read_subscripts(rt);
  const ArrayDescriptor& d = structure_array(rt, array_number);
  const double offset = exact_offset(d, subscripts);
  const double number = d.base + offset;
  StructElement e;
  e.number = rounding == ElementRounding::Trunc ? trunc32(number) : round32(number);
  e.offset = trunc32(offset);
  return e;
}

int64_t read_structure_element_truncated(Runtime& rt, int32_t array_number) {
  Subscripts subscripts = read_subscripts(rt);
  for (int i = 0; i < subscripts.count; ++i) subscripts.values[i] = trunc32(subscripts.values[i]);
  const ArrayDescriptor& d = structure_array(rt, array_number);
  return d.base + static_cast<int64_t>(exact_offset(d, subscripts));
}

void copy_structure(Runtime& rt, int64_t destination, int64_t source, bool strides) {
  StructRecord& to = structure_record(rt, destination);
  const StructRecord& from = structure_record(rt, source);
  if (&to == &from) return;
  // Everything is checked before anything is copied, so a failed copy
  // leaves the destination as it was.
  const bool available = (to.data.size() == 0 || from.data.size() >= to.data.size()) &&
                         prefix_available(to.field_arrays, from.field_arrays) &&
                         (!strides || prefix_available(to.field_strides, from.field_strides));
  if (!available) raise("Stream read error");
  copy_data(to.data, from.data);
  copy_prefix(to.field_arrays, from.field_arrays);
  if (strides) copy_prefix(to.field_strides, from.field_strides);
}

int64_t structure_address(Runtime& rt, int64_t number) {
  StructRecord& r = structure_record(rt, number);
  refresh_slots(rt, r);
  return address_of(r.data.data());
}

}  // namespace tailrun
