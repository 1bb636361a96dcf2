// Statements and built-in functions that need windows: message boxes, the
// message dialog and the last mouse position. On the Linux host the boxes
// raise "Message boxes need Windows", the dialog "Message dialogs need
// Windows".
#pragma once

#include "runtime/runtime.hpp"

namespace tailrun {

struct EvalState;
enum class Flow : uint8_t;

Flow stmt_show_message(Runtime& rt);             // text
Flow stmt_message_box(Runtime& rt);              // text, caption, flags; the answer discarded
void fn_message_box(Runtime& rt, EvalState& s);  // the pressed button
Flow stmt_message_dialog(Runtime& rt);  // text, kind, buttons, help context; the answer discarded
void fn_message_dialog(Runtime& rt, EvalState& s);  // the pressed button's modal result
void fn_mouse_x(Runtime& rt, EvalState& s);
void fn_mouse_y(Runtime& rt, EvalState& s);

}  // namespace tailrun
