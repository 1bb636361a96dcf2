#include "runtime/runtime.hpp"

#include "eval/eval_state.hpp"
#include "exec/executor.hpp"
#include "objects/object_model.hpp"

namespace tailrun {

Runtime::Runtime() {
  // The call protocol runs a routine's statements through the executor.
  run_body = [](CallState& cs) { run_statements(static_cast<Runtime&>(cs)); };
}
Runtime::~Runtime() = default;

}  // namespace tailrun
