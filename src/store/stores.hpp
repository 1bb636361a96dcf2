// Stores: every variable of a program. Global scalars of VarTypes 0 to 8 in
// one VarStores; Variants in the VariantStore (scalars at items 0 to 100,
// Variant array elements after them); array elements in the ArrayStores,
// placed by one descriptor table per VarType. Storage given to a variable
// or an array is never reused: a new declaration of an array abandons its
// old elements in the store.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>

#include "store/array_shape.hpp"
#include "store/record_list.hpp"
#include "store/store_limits.hpp"
#include "store/value.hpp"
#include "store/var_stores.hpp"
#include "store/var_type.hpp"

namespace tailrun {

struct Stores {
  VarStores globals;
  VariantStore variants;
  VarStores arrays;  // the ArrayStores of VarTypes 0 to 8
  // Descriptor tables of VarTypes 0 to 8, addressed by array number.
  std::array<std::array<ArrayDescriptor, kMaxArrayNumber + 1>, 9> descriptors{};
  // Variant arrays have a descriptor only once declared.
  std::array<std::optional<ArrayDescriptor>, kMaxVariantArrayNumber + 1> variant_arrays;
  // The first VariantStore item of the Variant arrays: from there on the items
  // belong to arrays and no scalar Variant index reaches them.
  int64_t variant_arrays_start = INT64_MAX;

  // Global scalar variable `index` of any VarType as an expression reads it.
  Value read_variable(VarType t, int32_t index) const;
  // Stores an expression's result into global scalar variable `index`.
  void write_variable(VarType t, int32_t index, const Value& v);
  // The global declaration; Variants are always global, whatever the scope.
  void declare_scalar(VarType t, int32_t index, uint8_t scope_flag, double length = 0);

  // Gives array `number` new storage for shape.count elements at the end of
  // its store (new fixed strings are `length` spaces long).
  void declare_array(VarType t, int32_t number, const ArrayShape& shape, double length = 0);
  // As declare_array; with `preserve`, the new storage starts with a copy of
  // what the store holds from the old base on.
  void redim_array(VarType t, int32_t number, const ArrayShape& shape, bool preserve,
                   double length = 0);

  // The descriptor of array `number`; raises for a number outside the table
  // and for a Variant array not yet declared.
  const ArrayDescriptor& descriptor(VarType t, int32_t number) const;
  // The element's position in the ArrayStore: a byte position for VarTypes 1
  // to 7, a list index for the others (a VariantStore index for Variants).
  int64_t element_index(VarType t, int32_t number, std::span<const double> subscripts) const;

  // The array element at `position`. A string element beyond the end of the
  // list extends it with empty strings first.
  Value read_element(VarType t, int64_t position);
  // Stores a result into the array element at `position`. A string element
  // beyond the end of the list extends it with empty strings first.
  void write_element(VarType t, int64_t position, const Value& v);

 private:
  void check_array_number(VarType t, int32_t number) const;
  void set_descriptor(VarType t, int32_t number, const ArrayDescriptor& d);
  // Keeps items 0 to 100 of the VariantStore for scalar Variants.
  void reserve_scalar_variants();
  // Raises for a scalar Variant index outside 0 to 32767 or inside the arrays.
  void check_scalar_variant(int32_t index) const;
  int64_t old_base(VarType t, int32_t number) const;
};

}  // namespace tailrun
