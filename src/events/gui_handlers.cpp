#include "events/gui_handlers.hpp"

#include <string>

#include "base/error.hpp"
#include "eval/eval_state.hpp"
#include "eval/evaluator.hpp"
#include "exec/statements.hpp"
#include "objects/object_model.hpp"
#if defined(_WIN32)
#include "ui/message_box.hpp"
#endif

namespace tailrun {

namespace {

// The text of an expression: a number shows nothing of its own.
std::string text_of(Runtime& rt) {
  double number = 0;
  std::string text;
  if (evaluate(rt, number, text) == ResultKind::String) return text;
  return {};
}

int message_box(Runtime& rt) {
  const std::string text = text_of(rt);
  const std::string caption = text_of(rt);
  const int32_t flags = eval_trunc(rt);
#if defined(_WIN32)
  return ui::message_box(text, caption, static_cast<unsigned>(flags));
#else
  (void)text, (void)caption, (void)flags, (void)rt;
  raise("Message boxes need Windows");
#endif
}

}  // namespace

Flow stmt_show_message(Runtime& rt) {
  const std::string text = text_of(rt);
#if defined(_WIN32)
  ui::show_message(text);
#else
  raise("Message boxes need Windows");
#endif
  return Flow::Next;
}

Flow stmt_message_box(Runtime& rt) {
  message_box(rt);
  return Flow::Next;
}

void fn_message_box(Runtime& rt, EvalState& s) { s.push_number(message_box(rt)); }

void fn_mouse_x(Runtime& rt, EvalState& s) { s.push_number(event_state(rt).last_mouse_x); }
void fn_mouse_y(Runtime& rt, EvalState& s) { s.push_number(event_state(rt).last_mouse_y); }

}  // namespace tailrun
