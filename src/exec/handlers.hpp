// The actions of the statement rows, grouped by the file that implements them.
#pragma once

#include "exec/statements.hpp"

namespace tailrun {

// control_flow.cpp
Flow stmt_end_program(Runtime& rt);
// Nothing is evaluated.
Flow stmt_nop(Runtime& rt);
Flow stmt_jump_if_zero(Runtime& rt);
Flow stmt_jump(Runtime& rt);
Flow stmt_terminate(Runtime& rt);
Flow stmt_gosub(Runtime& rt);
Flow stmt_return_sub(Runtime& rt);
Flow stmt_select(Runtime& rt);
Flow stmt_case(Runtime& rt);
Flow stmt_end_select(Runtime& rt);

// console_print.cpp
Flow stmt_print(Runtime& rt);
Flow stmt_write(Runtime& rt);
Flow stmt_page_print(Runtime& rt);
Flow stmt_printer_print(Runtime& rt);
Flow stmt_printer_close(Runtime& rt);

// console_screen.cpp
Flow stmt_color(Runtime& rt);
Flow stmt_cursor(Runtime& rt);
Flow stmt_clear_screen(Runtime& rt);
Flow stmt_console_title(Runtime& rt);
Flow stmt_modifier_keys(Runtime& rt);

// screen_page_statements.cpp
Flow stmt_page_copy(Runtime& rt);
Flow stmt_poke_screen(Runtime& rt);
// All three operands are evaluated first; a negative page number then skips the poke.
Flow stmt_poke_page(Runtime& rt);

// timed_statements.cpp
Flow stmt_pause(Runtime& rt);
Flow stmt_speaker_tone(Runtime& rt);

// file_statements.cpp
Flow stmt_change_directory(Runtime& rt);
Flow stmt_change_drive(Runtime& rt);
Flow stmt_create_directory(Runtime& rt);
Flow stmt_remove_directory(Runtime& rt);
Flow stmt_delete_file(Runtime& rt);
Flow stmt_rename_file(Runtime& rt);
Flow stmt_save_resource(Runtime& rt);

// setting_statements.cpp
Flow stmt_set_environment(Runtime& rt);
Flow stmt_decimal_separator(Runtime& rt);
// A negative entry number is still evaluated with the text, and then ignored.
Flow stmt_set_argument(Runtime& rt);

// program_statements.cpp
Flow stmt_run_and_wait(Runtime& rt);
// Starts the command shown normally and returns without waiting for it.
Flow stmt_run(Runtime& rt);
// The file flag is OR-ed into whatever flags the program gives.
Flow stmt_play_sound(Runtime& rt);
// Resource position 0 means no resource; the flags are still evaluated and outside access is still
// required.
Flow stmt_play_resource(Runtime& rt);
// Evaluates both operands, so their side effects happen, and writes nothing.
Flow stmt_port_output(Runtime& rt);

// message_statements.cpp
Flow stmt_process_messages(Runtime& rt);
Flow stmt_discard_message(Runtime& rt);
// The window, the message and both parameters are evaluated before the outside-access check.
Flow stmt_send_message(Runtime& rt);
Flow stmt_post_message(Runtime& rt);

// data_statements.cpp
Flow stmt_restore(Runtime& rt);

// calls.cpp
Flow stmt_call(Runtime& rt);
Flow stmt_call_computed(Runtime& rt);
Flow stmt_call_varargs(Runtime& rt);
Flow stmt_call_varargs_computed(Runtime& rt);
Flow stmt_return(Runtime& rt);
Flow stmt_routine_end(Runtime& rt);
Flow stmt_set_result(Runtime& rt);

// loops.cpp
Flow stmt_for(Runtime& rt);
// Reads its i32 offset first, then steps the top loop record, and moves by the offset only while
// the loop repeats; with no record on the stack it just goes on.
Flow stmt_next(Runtime& rt);
// Moves by its i32 offset and pops the top loop record; a stack holding less than one record is
// left at 0.
Flow stmt_leave(Runtime& rt);

// assignments.cpp
Flow stmt_assign_global(Runtime& rt);
Flow stmt_assign_element(Runtime& rt);
Flow stmt_assign_local(Runtime& rt);
Flow stmt_assign_parameter(Runtime& rt);
Flow stmt_declare(Runtime& rt);
Flow stmt_redim(Runtime& rt);
Flow stmt_fill(Runtime& rt);
Flow stmt_set_aux_a(Runtime& rt);
Flow stmt_set_aux_b(Runtime& rt);

// array_sort.cpp
Flow stmt_sort(Runtime& rt);

// random_seed.cpp
Flow stmt_randomize(Runtime& rt);

}  // namespace tailrun
