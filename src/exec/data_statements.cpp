// Statements that move the read position of the data section.
#include "exec/handlers.hpp"

namespace tailrun {

Flow stmt_restore(Runtime& rt) {
  const int32_t offset = rt.code.i32();
  rt.data_pointer = static_cast<int32_t>(static_cast<uint32_t>(rt.layout.data_start) +
                                         static_cast<uint32_t>(offset));
  return Flow::Next;
}

}  // namespace tailrun
