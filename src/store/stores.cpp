/*
 * Routes reads, writes and declarations by VarType: other scalars go to the globals, scalar
 * Variants to the first items of the VariantStore, and array elements to the per-type array stores
 * or the later Variant items. Declaring an array appends new storage at the end of its store and
 * records a descriptor holding its base. A preserving redim appends again and copies the old
 * contents; this code never frees or reuses earlier space. element_index turns subscripts into the
 * position that read_element and write_element take.
 */
#include "store/stores.hpp"

#include <algorithm>

#include "store/convert.hpp"

namespace tailrun {

namespace {

const std::string kEmpty;

// Raises before a fixed-string array's texts would pass the store limit.
void check_text_total(int64_t count, int32_t length) {
  // Dividing instead of multiplying keeps count * length from overflowing; length 16 allows up to
  // 2^24 elements.
  if (count > 0 && length > 0 && count > kMaxStoreBytes / length) raise(kOutOfMemory);
}

TFixString same_or_blank(const TFixString& f, int32_t length) {
  // A kept record survives only when its declared length matches the new one; otherwise it becomes
  // blank at the new length.
  return f.length == length ? f : blank_fixed_string(length);
}

}  // namespace

Value Stores::read_variable(VarType t, int32_t index) const {
  if (t == VarType::kVariant) {
    check_scalar_variant(index);
    return read_variant(variants.at(index));
  }
  return tailrun::read_variable(globals, t, index);
}

void Stores::write_variable(VarType t, int32_t index, const Value& v) {
  if (t != VarType::kVariant) return tailrun::write_variable(globals, t, index, v);
  check_scalar_variant(index);
  write_variant(variants.at(index), v);
}

void Stores::declare_scalar(VarType t, int32_t index, uint8_t scope_flag, double length) {
  if (t != VarType::kVariant) return tailrun::declare_scalar(globals, t, index, scope_flag, length);
  check_scalar_variant(index);
  // Grows the list through the index first, so the at() below finds the item.
  variants.grow_to_hold(index, VariantRecord());
  VariantRecord& r = variants.at(index);
  // A kept Variant stays only when it holds a kind the runtime writes.
  bool known_kind = r.kind == VariantRecord::kInteger || r.kind == VariantRecord::kFloat ||
                    r.kind == VariantRecord::kText;
  // Flag 0 resets the Variant to integer 0; a nonzero flag keeps a value of kind 0, 3 or 6.
  if (scope_flag == 0 || !known_kind) set_variant_integer(r, 0);
}

void Stores::declare_array(VarType t, int32_t number, const ArrayShape& shape, double length) {
  check_array_number(t, number);
  int64_t n = shape.count;
  int64_t base = 0;
  if (is_numeric(t)) {
    base = arrays.numeric_store(t).append_zeros(n * element_size(t));
  } else if (t == VarType::kString) {
    base = arrays.strings.count();
    arrays.strings.append(n, kEmpty);
  } else if (t == VarType::kFixedString) {
    int32_t len = declared_length(length);
    check_text_total(n, len);
    base = arrays.fixed_strings.count();
    arrays.fixed_strings.append(n, blank_fixed_string(len));
  } else if (t == VarType::kVariant) {
    // Filling the 101 scalar slots first makes every Variant array start after index 100.
    reserve_scalar_variants();
    base = variants.count();
    variants.append(n, VariantRecord());
  } else {
    // Other types get no storage and no descriptor.
    return;
  }
  set_descriptor(t, number, shape.descriptor(static_cast<int32_t>(base)));
}

void Stores::redim_array(VarType t, int32_t number, const ArrayShape& shape, bool preserve,
                         double length) {
  check_array_number(t, number);
  // A Variant array with no descriptor has nothing to preserve, so it is declared fresh.
  bool declared = t != VarType::kVariant || variant_arrays[number].has_value();
  if (!preserve || !declared) return declare_array(t, number, shape, length);
  int64_t n = shape.count;
  int64_t old = old_base(t, number);
  int64_t base = 0;
  if (is_numeric(t)) {
    // Everything from the old base to the end of the store is kept, up to the new size.
    TypedStore& store = arrays.numeric_store(t);
    int64_t bytes = n * element_size(t);
    // The kept span runs from the old base to the current end of the store, capped at the new
    // size: a 40-byte store, old base 16 and a 100-byte new array keep 24 bytes.
    int64_t kept = std::min(store.size() - old, bytes);
    base = store.append_zeros(bytes);
    // kept was measured before the append grew the store; the copy then moves those bytes to the
    // new base.
    if (old >= 0) store.copy_within(old, base, kept);
  } else if (t == VarType::kString) {
    base = arrays.strings.count();
    // append_from copies every item from the old base to the end of the list, and kept counts
    // them.
    int64_t kept = arrays.strings.append_from(old, [](const std::string& s) { return s; });
    // Blanks fill the rest; when kept is at least n, the append adds nothing.
    arrays.strings.append(n - kept, kEmpty);
  } else if (t == VarType::kFixedString) {
    int32_t len = declared_length(length);
    check_text_total(n, len);
    base = arrays.fixed_strings.count();
    int64_t kept = arrays.fixed_strings.append_from(
        old, [len](const TFixString& f) { return same_or_blank(f, len); });
    arrays.fixed_strings.append(n - kept, blank_fixed_string(len));
  } else if (t == VarType::kVariant) {
    reserve_scalar_variants();
    base = variants.count();
    int64_t kept = variants.append_from(old, [](const VariantRecord& r) { return r; });
    variants.append(n - kept, VariantRecord());
  } else {
    return;
  }
  set_descriptor(t, number, shape.descriptor(static_cast<int32_t>(base)));
}

const ArrayDescriptor& Stores::descriptor(VarType t, int32_t number) const {
  static const ArrayDescriptor kNone;
  // A type number past the table gives an all-zero descriptor instead of raising.
  if (static_cast<int>(t) >= kVarTypeCount) return kNone;
  check_array_number(t, number);
  if (t != VarType::kVariant) return descriptors[static_cast<size_t>(t)][number];
  if (!variant_arrays[number]) raise_undeclared_variant_array(number);
  return *variant_arrays[number];
}

int64_t Stores::element_index(VarType t, int32_t number, std::span<const double> subscripts) const {
  const ArrayDescriptor& d = descriptor(t, number);
  uint64_t offset = static_cast<uint64_t>(element_offset(d, subscripts));
  uint64_t size = is_numeric(t) ? static_cast<uint64_t>(element_size(t)) : 1;
  // Non-numeric types count list items, so their size is 1; base 16, offset 3 and element size 4
  // give 28.
  return static_cast<int64_t>(static_cast<uint64_t>(int64_t{d.base}) + offset * size);
}

Value Stores::read_element(VarType t, int64_t position) {
  switch (t) {
    case VarType::kString:
      // A position past the end grows the list with empty strings instead of raising; a negative
      // one still raises in at().
      arrays.strings.grow_to_hold(position, kEmpty);
      return Value::from_text(arrays.strings.at(position));
    case VarType::kFixedString:
      return Value::from_text(padded_text(arrays.fixed_strings.at(position)));
    case VarType::kVariant:
      return read_variant(variants.at(position));
    default:
      // Types that are neither numeric nor listed read as a default Value.
      if (!is_numeric(t)) return Value();
      return Value::from_number(load_number(arrays.numeric_store(t), t, position));
  }
}

void Stores::write_element(VarType t, int64_t position, const Value& v) {
  switch (t) {
    case VarType::kString:
      arrays.strings.grow_to_hold(position, kEmpty);
      arrays.strings.at(position) = v.text;
      break;
    case VarType::kFixedString:
      assign_text(arrays.fixed_strings.at(position), v.text);
      break;
    case VarType::kVariant:
      write_variant(variants.at(position), v);
      break;
    default:
      if (is_numeric(t)) store_number(arrays.numeric_store(t), t, position, v.number);
      break;
  }
}

void Stores::check_array_number(VarType t, int32_t number) const {
  int32_t last = t == VarType::kVariant ? kMaxVariantArrayNumber : kMaxArrayNumber;
  // Variant arrays are numbered 0 to 50, the other types 0 to 100.
  if (number < 0 || number > last) raise_array_number(number);
}

void Stores::set_descriptor(VarType t, int32_t number, const ArrayDescriptor& d) {
  if (t == VarType::kVariant) {
    variant_arrays[number] = d;
    // Holds the lowest base of any Variant array, which check_scalar_variant uses as the end of
    // the scalars.
    variant_arrays_start = std::min<int64_t>(variant_arrays_start, d.base);
  } else {
    descriptors[static_cast<size_t>(t)][number] = d;
  }
}

void Stores::check_scalar_variant(int32_t index) const {
  check_variable_index(VarType::kVariant, index);
  // A scalar index that reaches into Variant array items raises.
  if (index >= variant_arrays_start) raise_variable_index(index);
}

void Stores::reserve_scalar_variants() {
  // Appends only the items missing below 101; a longer list gives a negative count, which appends
  // nothing.
  variants.append(kScalarVariantCount - variants.count(), VariantRecord());
}

// Goes through descriptor, so the same array-number checks and the undeclared-Variant error apply.
int64_t Stores::old_base(VarType t, int32_t number) const { return descriptor(t, number).base; }

}  // namespace tailrun
