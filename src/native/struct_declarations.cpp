// Declarations of structure variables and structure arrays. A declaration
// carries the whole field list; array fields get their storage in the
// ordinary ArrayStores, for every element of a structure array at once.
#include <algorithm>
#include <cstring>

#include "base/error.hpp"
#include "eval/evaluator.hpp"
#include "exec/dimension_list.hpp"
#include "native/raw_memory.hpp"
#include "native/structures.hpp"
#include "store/convert.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

namespace {

// Appends n bytes of `fill` to the record's data.
void append_bytes(TypedStore& data, int64_t n, uint8_t fill) {
  const int64_t at = data.append_zeros(n);
  if (n > 0 && fill != 0) std::memset(data.data() + at, fill, static_cast<size_t>(n));
}

// Builds a record's fields; `elements` is the number of structure elements
// whose array fields share the storage made here (1 for a structure variable).
class FieldListReader {
 public:
  FieldListReader(Runtime& rt, StructRecord& record, int64_t elements, bool strides)
      : rt_(rt), r_(record), elements_(elements > 0 ? elements : 0), strides_(strides) {}

  void read() {
    CodeStream& c = rt_.code;
    uint8_t type = 0;
    while (c.read(type) && type != kEndTag) {
      if (type >= 1 && type <= 7) {
        const int32_t size = element_size(static_cast<VarType>(type));
        append_bytes(r_.data, size, 0);
        add_entry(size, 0, 0, 0);
      } else if (type == kFixedField) {
        fixed_field();
      } else {
        array_field();
      }
    }
    int64_t total = 0;
    for (int32_t size : r_.field_sizes) total += size;
    r_.recorded_size = static_cast<int32_t>(total);
  }

 private:
  static constexpr uint8_t kEndTag = 11;

  void add_entry(int32_t size, int16_t array, int32_t stride, uint8_t element_type) {
    r_.field_sizes.push_back(size);
    r_.field_arrays.push_back(array);
    if (strides_) r_.field_strides.push_back(stride);
    r_.field_elements.push_back(element_type);
  }

  // n spaces; a negative declared length counts as 0 so later offsets stay true.
  void fixed_field() {
    const int32_t n = std::max(declared_length(eval_number(rt_)), 0);
    append_bytes(r_.data, n, ' ');
    add_entry(n, 0, 0, 0);
  }

  void array_field() {
    CodeStream& c = rt_.code;
    const ArrayShape shape = read_dimension_list(rt_);
    const uint8_t type = c.u8();
    const int16_t array = c.i16();
    const int64_t per_element = shape.count > 0 ? shape.count : 0;
    uint32_t slot = 0;
    int32_t stride = 0;
    uint8_t element_type = 0;
    if (type >= kFirstArrayField && type < kFixedArrayField) {
      element_type = static_cast<uint8_t>(type - 13);
      const VarType t = static_cast<VarType>(element_type);
      const int64_t share = per_element * element_size(t);
      if (share > kMaxStoreBytes) raise(kOutOfMemory);
      stride = static_cast<int32_t>(share);
      TypedStore& store = rt_.stores.arrays.numeric_store(t);
      const int64_t base = store.size();
      descriptor(t, array) = shape.descriptor(static_cast<int32_t>(base));
      store.append_zeros(elements_ * stride);
      slot = static_cast<uint32_t>(address_of(store.data()) + base);
    } else if (type == kFixedArrayField) {
      element_type = static_cast<uint8_t>(VarType::kFixedString);
      if (per_element > kMaxListItems) raise(kOutOfMemory);
      stride = static_cast<int32_t>(per_element);
      FixedStringStore& store = rt_.stores.arrays.fixed_strings;
      const int64_t base = store.count();
      descriptor(VarType::kFixedString, array) = shape.descriptor(static_cast<int32_t>(base));
      const int32_t length = declared_length(eval_number(rt_));
      const int64_t count = elements_ * per_element;
      if (length > 0 && count > kMaxStoreBytes / length) raise(kOutOfMemory);
      store.append(count, blank_fixed_string(length));
      slot = static_cast<uint32_t>(base);
    }
    // Arrays of strings and Variants get no storage; their slot is still
    // written, so the fields after them stay where the sizes say.
    r_.data.store(r_.data.size(), slot);
    add_entry(4, array, stride, element_type);
  }

  ArrayDescriptor& descriptor(VarType t, int16_t array) {
    if (array < 0 || array > kMaxArrayNumber) raise_array_number(array);
    return rt_.stores.descriptors[static_cast<size_t>(t)][static_cast<size_t>(array)];
  }

  Runtime& rt_;
  StructRecord& r_;
  int64_t elements_;
  bool strides_;
};

// Appends empty records until the list holds `count`.
void grow_records(Runtime& rt, int64_t count) {
  auto& records = rt.native.structures.records;
  if (count > kMaxStructures) raise(kOutOfMemory);
  while (static_cast<int64_t>(records.size()) < count) records.emplace_back();
}

void declare_variable(Runtime& rt) {
  const uint16_t number = rt.code.u16();
  grow_records(rt, int64_t{number} + 1);
  // A repeated declaration starts the record afresh.
  StructRecord record;
  FieldListReader(rt, record, 1, false).read();
  structure_record(rt, number) = std::move(record);
}

void declare_array(Runtime& rt) {
  const ArrayShape shape = read_dimension_list(rt);
  const uint16_t array = rt.code.u16();
  if (array >= kStructArrayCount) raise_array_number(array);
  grow_records(rt, kStructVariableCount);
  auto& records = rt.native.structures.records;
  const int64_t elements = shape.count > 0 ? shape.count : 1;
  if (elements > kMaxStructures - static_cast<int64_t>(records.size())) raise(kOutOfMemory);
  StructRecord first;
  FieldListReader(rt, first, shape.count, true).read();
  if (elements * first.data.size() > kMaxStoreBytes) raise(kOutOfMemory);
  // The base is taken once the field list is read: its expressions may have
  // declared records of their own.
  const int64_t base = static_cast<int64_t>(records.size());
  records.reserve(static_cast<size_t>(base + elements));
  records.push_back(std::move(first));
  for (int64_t k = 1; k < elements; ++k) {
    StructRecord copy = records[static_cast<size_t>(base)];
    copy.element = static_cast<int32_t>(k);
    records.push_back(std::move(copy));
  }
  rt.native.structures.arrays[array] = shape.descriptor(static_cast<int32_t>(base));
}

}  // namespace

void declare_structure(Runtime& rt) {
  rt.code.u8();  // the scope flag: structures are always global
  if (rt.code.u8() == 1) {
    declare_variable(rt);
  } else {
    declare_array(rt);
  }
}

}  // namespace tailrun
