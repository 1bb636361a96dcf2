// The screen page statements: copying pages to and from the visible console,
// and setting single characters and attributes by screen offset.
#include "eval/evaluator.hpp"
#include "exec/console_access.hpp"
#include "exec/handlers.hpp"

namespace tailrun {

// Page 0 as the source saves the visible screen into the target page, page 0
// as the target shows the source page; pages outside 0 to 7 do nothing.
Flow stmt_page_copy(Runtime& rt) {
  const int32_t from = eval_trunc(rt);
  const int32_t to = eval_trunc(rt);
  if (from < 0 || from >= kPageCount || to < 0 || to >= kPageCount) return Flow::Next;
  if (from == 0)
    save_screen(rt, to);
  else if (to == 0)
    show_screen(rt, from);
  else
    rt.console.pages.copy(from, to);
  return Flow::Next;
}

Flow stmt_poke_screen(Runtime& rt) {
  const int32_t offset = eval_trunc(rt);
  const int32_t value = eval_trunc(rt);
  poke_screen(rt, 0, offset, value);
  return Flow::Next;
}

Flow stmt_poke_page(Runtime& rt) {
  const std::optional<int> page = page_number(eval_trunc(rt));
  const int32_t offset = eval_trunc(rt);
  const int32_t value = eval_trunc(rt);
  if (page) poke_screen(rt, *page, offset, value);
  return Flow::Next;
}

}  // namespace tailrun
