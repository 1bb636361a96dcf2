#include "exec/executor.hpp"

#include <string>

#include "base/error.hpp"
#include "calls/frames.hpp"
#include "eval/eval_state.hpp"
#include "eval/evaluator.hpp"
#include "exec/statements.hpp"
#include "image/step_budget.hpp"

namespace tailrun {

namespace {

[[noreturn]] void not_built(const StatementInfo& row, int64_t position) {
  raise("Not implemented yet: statement '" + std::string(row.mnemonic) + "' at position " +
        std::to_string(position));
}

// Runs the row's action; rows without a code do nothing.
inline Flow dispatch(Runtime& rt, const StatementInfo* row, int64_t start) {
  if (row == nullptr) return Flow::Next;
  if (row->fn == nullptr) not_built(*row, start);
  return row->fn(rt);
}

// The statement at `start` read the plain way; false when the activation
// ends. Out of line, so the loop over decoded forms stays small.
[[gnu::noinline]] bool run_plain(Runtime& rt, int64_t start) {
  CodeStream& c = rt.code;
  uint8_t tag = 0;
  c.read(tag);
  if (c.at_end()) return false;  // a tag that is the stream's last byte is not run
  count_steps(rt);
  rt.statement_start = start;  // where an error report points
  const StatementInfo* row = tag == 0 ? find_general_statement(c.u8()) : find_tag_statement(tag);
  return dispatch(rt, row, start) != Flow::End;
}

}  // namespace

void run_statements(Runtime& rt) {
  // Routine bodies and continuation blocks may change the variables that
  // evaluations under way read in place.
  detach_text_views(rt);
  NestingGuard guard(rt);
  for (const DecodedStatement* d = rt.statements.at(rt, rt.code.position());;) {
    // Form after form while the statements are decoded; forms never move.
    while (d->run != nullptr) {
      count_steps(rt);
      rt.statement_start = d->at;
      d = d->run(rt, *d);
    }
    if (d == &StatementCache::end_ || !run_plain(rt, rt.code.position())) return;
    d = rt.statements.at(rt, rt.code.position());
  }
}

}  // namespace tailrun
