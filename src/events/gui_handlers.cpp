/*
 * Reads the operands of message boxes and dialogs from the code in order and shows them through
 * the ui layer on Windows. On other hosts each one raises only after its operands are read, so the
 * code position still moves past them. The mouse functions push the position stored in the event
 * state.
 */
#include "events/gui_handlers.hpp"

#include <string>

#include "base/error.hpp"
#include "eval/eval_state.hpp"
#include "eval/evaluator.hpp"
#include "exec/statements.hpp"
#include "objects/object_model.hpp"
#if defined(_WIN32)
#include "ui/message_box.hpp"
#include "ui/message_dialog.hpp"
#endif

namespace tailrun {

namespace {

// The text of an expression: a number shows nothing of its own.
std::string text_of(Runtime& rt) {
  double number = 0;
  std::string text;
  // A numeric result gives empty text: a message box given 5 shows nothing.
  if (evaluate(rt, number, text) == ResultKind::String) return text;
  return {};
}

int message_box(Runtime& rt) {
  const std::string text = text_of(rt);
  const std::string caption = text_of(rt);
  // The flags are truncated and then passed on as unsigned bits.
  const int32_t flags = eval_trunc(rt);
#if defined(_WIN32)
  return ui::message_box(text, caption, static_cast<unsigned>(flags));
#else
  (void)text, (void)caption, (void)flags, (void)rt;
  raise("Message boxes need Windows");
#endif
}

// Text, dialog kind, button flags, help context. A kind outside 0 to 4 is a
// custom dialog; the help context has no help system to go to.
int message_dialog(Runtime& rt) {
  const std::string text = text_of(rt);
  const int32_t kind = eval_trunc(rt);
  // Buttons are rounded while the kind is truncated: 2.6 gives buttons 3 but kind 2.
  const int32_t buttons = eval_round(rt);
  // The help context is evaluated only to move the code past it; its value is dropped.
  eval_trunc(rt);
#if defined(_WIN32)
  const auto shown =
      kind >= 0 && kind <= 4 ? static_cast<ui::DialogKind>(kind) : ui::DialogKind::Custom;
  return ui::message_dialog(text, shown, static_cast<unsigned>(buttons));
#else
  (void)text, (void)kind, (void)buttons;
  raise("Message dialogs need Windows");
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

Flow stmt_message_dialog(Runtime& rt) {
  message_dialog(rt);
  return Flow::Next;
}

void fn_message_dialog(Runtime& rt, EvalState& s) { s.push_number(message_dialog(rt)); }

// This is the position stored for the last mouse handler, not a fresh reading of the cursor.
void fn_mouse_x(Runtime& rt, EvalState& s) { s.push_number(event_state(rt).last_mouse_x); }
void fn_mouse_y(Runtime& rt, EvalState& s) { s.push_number(event_state(rt).last_mouse_y); }

}  // namespace tailrun
