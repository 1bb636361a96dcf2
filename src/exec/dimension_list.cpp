/*
 * Reads an array declaration's dimension list from the code stream into a shape, raising before a
 * dimension beyond kMaxDimensions is stored.
 */
#include "exec/dimension_list.hpp"

#include <vector>

#include "eval/evaluator.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

ArrayShape read_dimension_list(Runtime& rt) {
  std::vector<Bounds> dims;
  CodeStream& c = rt.code;
  do {
    Bounds b;
    b.a = eval_number(rt);
    // The separator byte is consumed either way; without byte 9 `b.b` keeps its default.
    if (c.u8() == 9) b.b = eval_number(rt);
    if (static_cast<int>(dims.size()) == kMaxDimensions) raise_dimensions(kMaxDimensions + 1);
    dims.push_back(b);
  } while (c.u8() != 11 && !c.at_end());
  return make_shape(dims);
}

}  // namespace tailrun
