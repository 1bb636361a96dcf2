// Helpers shared by the store tests.
#pragma once

#include <string>

#include "base/error.hpp"

namespace tailrun::testing {

// The message of the RuntimeError that `f` raises, or "" when it raises none.
template <typename F>
std::string error_of(F&& f) {
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.what();
  }
  return "";
}

}  // namespace tailrun::testing
