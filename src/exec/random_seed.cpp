// The random seed statement: seeds the generator from the clock, then from the
// program's value when one follows.
#include "base/numeric.hpp"
#include "eval/evaluator.hpp"
#include "eval/random.hpp"
#include "eval/tokens.hpp"
#include "exec/handlers.hpp"

namespace tailrun {

Flow stmt_randomize(Runtime& rt) {
  seed_random_from_clock(rt);
  if (rt.code.u8() != kEndTag) rt.random_state = static_cast<uint32_t>(eval_trunc(rt));
  return Flow::Next;
}

}  // namespace tailrun
