/*
 * Defines the raisers declared in the header; each puts the offending number in parentheses after
 * its message, so index 7 gives "List index out of bounds (7)".
 */
#include "store/store_limits.hpp"

#include <string>

#include "base/error.hpp"

namespace tailrun {

namespace {

// Every raiser goes through here, so all messages share the "text (n)" shape.
[[noreturn]] void raise_with_number(const char* text, int64_t n) {
  raise(std::string(text) + " (" + std::to_string(n) + ")");
}

}  // namespace

void raise_list_index(int64_t index) { raise_with_number("List index out of bounds", index); }

void raise_variable_index(int64_t index) {
  raise_with_number("Variable index out of range", index);
}

void raise_array_number(int64_t number) { raise_with_number("Array number out of range", number); }

void raise_dimensions(int64_t count) { raise_with_number("Too many array dimensions", count); }

void raise_store_position(int64_t position) {
  raise_with_number("Store position out of range", position);
}

void raise_undeclared_variant_array(int64_t number) {
  raise_with_number("Variant array not declared", number);
}

}  // namespace tailrun
