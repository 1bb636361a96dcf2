#include <array>

#include "exec/handlers.hpp"
#include "events/gui_handlers.hpp"
#include "events/screen_handlers.hpp"
#include "exec/object_entry.hpp"
#include "native/native_handlers.hpp"

namespace tailrun {

namespace {

// Statement tags other than 0. Every other tag is a one-byte no-op.
constexpr StatementInfo kTagRows[] = {
    {kAssignGlobalTag, "set", "ve", stmt_assign_global},         // global scalar := expr
    {kAssignElementTag, "seta", "ae", stmt_assign_element},        // array element := expr
    {8, "obj", "*", stmt_object},  // object statement: kind, object index, member, operands
    {kRoutineEndTag, "endroutine", "", stmt_routine_end},   // routine end: leave the frame, end the activation
    {12, "setparam", "*", stmt_assign_parameter},    // assign through a parameter slot
    {kSetResultTag, "result", "e", stmt_set_result},      // set the function result
    {29, "obja", "*", stmt_object_element},  // the same on an object array element
    {34, "end", "", stmt_end_program},  // EndTag: end this activation
    {37, "struct", "*", stmt_structure},              // structure declaration or field assignment
    {38, "structs", "*", stmt_structure_element},     // structure array element field assignment
    {40, "scopy", "*", stmt_copy_structure},          // copy into a structure
    {41, "sacopy", "*", stmt_copy_structure_element},  // copy into a structure array element
    {kAssignLocalTag, "setlocal", "ve", stmt_assign_local},   // local variable := expr
};

// Sub-tags of the general statement (tag 0). Every other sub-tag is a no-op.
constexpr StatementInfo kGeneralRows[] = {
    {0, "declare", "*", stmt_declare},          // scalar, array or object declaration
    {1, "message", "e", stmt_show_message},  // simple message box
    {2, "print", "en", stmt_print},        // one value to the console
    {kCallSubTag, "call", "*", stmt_call},             // count, entry, arguments
    {kJumpIfZeroSubTag, "jumpz", "er", stmt_jump_if_zero},  // jump when the value is 0
    {kJumpSubTag, "jump", "r", stmt_jump},
    {6, "return", "", stmt_return},            // return from the routine
    {7, "for", "Veeer", stmt_for},          // counted loop: variable, start, limit, step, exit
    {kNextSubTag, "next", "r", stmt_next},             // counted loop: step, jump back to the body
    {9, "nop", "", stmt_nop},
    {10, "color", "*", stmt_color},           // console colours
    {11, "cursor", "*", stmt_cursor},          // console cursor position and size
    {12, "cls", "", stmt_clear_screen},              // clear the console
    {13, "pause", "e", stmt_pause},           // seconds
    {14, "terminate", "", stmt_terminate},  // end the process at once
    {15, "callv", "bRl", stmt_call_varargs},         // variable-argument call
    {16, "leave", "r", stmt_leave},           // leave a counted loop
    {17, "gosub", "r", stmt_gosub},        // local subroutine jump
    {18, "retsub", "", stmt_return_sub},   // local subroutine return
    {19, "libcall", "*", stmt_library_call},         // library call without a result
    {20, "libcallv", "*", stmt_library_value_call},  // library call, its result discarded
    {21, "select", "be", stmt_select},     // multi-way branch: slot, value
    {22, "case", "*", stmt_case},          // items, skip distance
    {23, "endselect", "", stmt_end_select},
    {24, "randomize", "?e", stmt_randomize},  // seed from the clock, then the value if given
    {25, "title", "e", stmt_console_title},           // console title
    {26, "mousecursor", "e", stmt_mouse_cursor},     // application-wide cursor shape
    {27, "chdir", "e", stmt_change_directory},
    {28, "chdrive", "e", stmt_change_drive},
    {29, "mkdir", "e", stmt_create_directory},
    {30, "rmdir", "e", stmt_remove_directory},
    {31, "delete", "e", stmt_delete_file},
    {32, "run", "e", stmt_run_and_wait},             // run a program and wait
    {33, "start", "e", stmt_run},           // start a program
    {34, "rename", "ee", stmt_rename_file},
    {35, "pagecopy", "ee", stmt_page_copy},       // screen page copy
    {36, "poke", "ee", stmt_poke_screen},           // console cell
    {37, "playsound", "ee", stmt_play_sound},
    {38, "doevents", "", stmt_process_messages},         // process pending platform messages
    {39, "nop39", "", stmt_nop},
    {40, "nop40", "", stmt_nop},
    {41, "msgbox", "eee", stmt_message_box},  // text, caption, flags
    {42, "removemsg", "ee", stmt_discard_message},
    {43, "memcopy", "eee", stmt_memory_copy},  // destination, source, count
    {44, "msgdialog", "eeee", stmt_message_dialog},  // text, kind, buttons, help context
    {45, "setauxa", "e", stmt_set_aux_a},
    {46, "setauxb", "e", stmt_set_aux_b},
    {47, "sendmsg", "eeee", stmt_send_message},
    {48, "postmsg", "eeee", stmt_post_message},
    {49, "pageprint", "een", stmt_page_print},     // print to the console or a screen page
    {50, "pagepoke", "eee", stmt_poke_page},
    {51, "outportw", "ee", stmt_port_output},
    {52, "callx", "*", stmt_call_computed},           // call with a computed entry
    {53, "callvx", "bel", stmt_call_varargs_computed},        // variable-argument call with a computed entry
    {54, "lprint", "en", stmt_printer_print},         // print to the printer
    {55, "lclose", "", stmt_printer_close},           // close the printer output
    {56, "redim", "*", stmt_redim},
    {57, "restore", "w", stmt_restore},    // DataPointer := DataStart + offset
    {58, "setenv", "e", stmt_set_environment},
    {59, "write", "en", stmt_write},       // raw output through one write
    {60, "decimalsep", "e", stmt_decimal_separator},
    {61, "saveres", "ee", stmt_save_resource},
    {62, "setarg", "ee", stmt_set_argument},
    {63, "nop63", "", stmt_nop},
    {64, "sort", "aae", stmt_sort},          // first element, last element, direction
    {65, "outportb", "ee", stmt_port_output},
    {66, "fill", "Al", stmt_fill},           // array, items
    {67, "loadcursor", "ee", stmt_register_cursor},  // shape, cursor handle
    {68, "keymode", "b", stmt_modifier_keys},
    {69, "sound", "ee", stmt_speaker_tone},          // speaker tone: frequency, duration
    {70, "forgetlib", "e", stmt_forget_library},  // drop a library from the cache
    {71, "playres", "He", stmt_play_resource},        // sound resource, flags
    {72, "memfill", "eee", stmt_memory_fill},  // address, value, count
};

template <size_t N>
constexpr std::array<const StatementInfo*, 256> index_rows(const StatementInfo (&rows)[N]) {
  std::array<const StatementInfo*, 256> table{};
  for (const auto& row : rows) table[row.code] = &row;
  return table;
}

constexpr auto kTagIndex = index_rows(kTagRows);
constexpr auto kGeneralIndex = index_rows(kGeneralRows);

template <size_t N>
constexpr bool codes_unique(const StatementInfo (&rows)[N]) {
  for (size_t i = 0; i < N; ++i)
    for (size_t j = i + 1; j < N; ++j)
      if (rows[i].code == rows[j].code || rows[i].mnemonic == rows[j].mnemonic) return false;
  return true;
}
static_assert(codes_unique(kTagRows) && codes_unique(kGeneralRows));

}  // namespace

const StatementInfo* find_tag_statement(uint8_t tag) { return kTagIndex[tag]; }
const StatementInfo* find_general_statement(uint8_t sub_tag) { return kGeneralIndex[sub_tag]; }

const StatementInfo* find_statement(std::string_view mnemonic, bool& general) {
  for (const auto& row : kGeneralRows)
    if (row.mnemonic == mnemonic) return general = true, &row;
  for (const auto& row : kTagRows)
    if (row.mnemonic == mnemonic) return general = false, &row;
  return nullptr;
}

}  // namespace tailrun
