#include "eval/operands.hpp"

#include "base/error.hpp"

namespace tailrun {

void read_operand(Runtime& rt, EvalState& s, uint8_t tag) {
  (void)s;
  raise("Not implemented yet: expression token " + std::to_string(tag) + " at position " +
        std::to_string(rt.code.position() - 1));
}

}  // namespace tailrun
