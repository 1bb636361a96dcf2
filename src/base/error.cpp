/*
 * Defines the out-of-line fixed-message raise, which throws a RuntimeError.
 */
#include "base/error.hpp"

namespace tailrun {

void raise(const char* message) { throw RuntimeError(message); }

}  // namespace tailrun
