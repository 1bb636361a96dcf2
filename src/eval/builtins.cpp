#include "eval/builtins.hpp"

#include <array>

#include "base/error.hpp"
#include "eval/builtin_fns.hpp"
#include "eval/evaluator.hpp"
#include "events/gui_handlers.hpp"
#include "events/screen_handlers.hpp"
#include "native/native_handlers.hpp"

namespace tailrun {

namespace {

// A function of one number reads its argument and pushes what F makes of it.
template <NumberFn F>
void fn_of_number(Runtime& rt, EvalState& s) {
  s.push_number(F(eval_number(rt)));
}

template <NumberFn F>
constexpr BuiltinInfo of_number(uint8_t code, std::string_view name) {
  return {code, name, "e", fn_of_number<F>, F};
}

// Codes 61 and 62 and every code above 115 do nothing.
constexpr BuiltinInfo kBuiltins[] = {
    {0, "val", "e", fn_val},                // number read from the text
    {1, "str", "e", fn_str},                // text of the number, 9 significant digits
    {2, "left", "ee", fn_left},             // first n characters
    {3, "right", "ee", fn_right},           // last n characters
    {4, "mid", "eee", fn_mid},              // n characters from a position
    {5, "chr", "e", fn_chr},                // one character of a code (mod 256)
    {6, "asc", "e", fn_asc},                // code of the first character
    {7, "inkey", "", fn_inkey},              // key without waiting
    {8, "argcount", "", fn_argcount},       // command-line arguments
    {9, "arg", "e", fn_arg},                // command-line entry n, 0 the program
    {10, "numargcount", "", fn_numargcount},  // numeric variable arguments
    {11, "strargcount", "", fn_strargcount},  // string variable arguments
    {12, "numarg", "e", fn_numarg},         // numeric variable argument n, from 1
    {13, "strarg", "e", fn_strarg},         // string variable argument n, from 1
    {14, "len", "e", fn_len},               // length in bytes
    {15, "ucase", "e", fn_ucase},           // a to z made upper case
    {16, "lcase", "e", fn_lcase},           // A to Z made lower case
    {17, "ltrim", "e", fn_ltrim},           // without leading spaces
    {18, "rtrim", "e", fn_rtrim},           // without trailing spaces
    {19, "instr", "eee", fn_instr},         // (start, text, part) or (text, part, n)
    {20, "mousex", "", fn_mouse_x},            // last mouse event X
    {21, "mousey", "", fn_mouse_y},            // last mouse event Y
    {22, "fileexists", "e", fn_fileexists},  // 1 or 0
    {23, "direxists", "e", fn_direxists},   // 1 or 0
    of_number<absolute>(24, "abs"),
    of_number<cosine>(25, "cos"),
    of_number<sine>(26, "sin"),
    of_number<tangent>(27, "tan"),
    of_number<arc_tangent>(28, "atn"),      // arc tangent
    of_number<square_root>(29, "sqr"),      // square root
    of_number<exponential>(30, "exp"),
    of_number<logarithm>(31, "log"),        // natural logarithm
    of_number<truncated>(32, "int"),        // truncated toward zero, as a float
    {33, "string", "ee", fn_string},        // n copies of a character
    {34, "space", "e", fn_space},           // n spaces
    {35, "lineinput", "", fn_lineinput},         // line from standard input
    {36, "rnd", "?e", fn_rnd},              // [0, 1), or an integer in [0, n)
    {37, "timer", "", fn_timer},            // tick count in seconds
    {38, "screenwidth", "", fn_screen_width},      // primary screen, pixels
    {39, "screenheight", "", fn_screen_height},
    {40, "screencursor", "", fn_screen_cursor},    // application-wide cursor shape
    {41, "curdir", "", fn_curdir},          // current directory
    {42, "hex", "e", fn_hex},               // 8 hexadecimal digits
    {43, "cursorcol", "e", fn_cursorcol},        // console cursor column (argument ignored)
    {44, "cursorrow", "", fn_cursorrow},         // console cursor row
    {45, "screencell", "e", fn_screencell},       // console cell byte at an offset
    {46, "numparam", "e", fn_numparam},     // numeric slot n of the next frame
    {47, "strparam", "e", fn_strparam},     // string slot n of the next frame
    {48, "msgbox", "eee", fn_message_box},         // message box answer
    {49, "msgdialog", "eeee", fn_message_dialog},  // message dialog answer
    {50, "stdinhandle", "", fn_stdinhandle},       // console input handle
    {51, "auxa", "", fn_auxa},              // value register A
    {52, "auxb", "", fn_auxb},              // value register B
    {53, "isconsole", "", fn_isconsole},         // console-process flag
    {54, "lbound", "ae", fn_lbound},        // lower bound of a dimension
    {55, "ubound", "ae", fn_ubound},        // upper bound of a dimension
    {56, "date", "", fn_date},              // MM-DD-YYYY
    {57, "time", "", fn_time},              // HH:MM:SS
    {58, "pagewidth", "", fn_pagewidth},
    {59, "pageheight", "", fn_pageheight},
    {60, "pagecell", "ee", fn_pagecell},        // screen page cell byte
    {63, "deltext", "eee", fn_deltext},     // text without n characters from a position
    {64, "insert", "eee", fn_insert},       // (inserted, text, position)
    {65, "overwrite", "eee", fn_overwrite},  // (text, replacement, position)
    of_number<sign>(66, "sgn"),
    of_number<rounded_half_up>(67, "rounded"),  // Trunc(x + 0.5)
    {68, "stdouthandle", "", fn_stdouthandle},      // console output handle
    {69, "readdata", "", fn_readdata},      // next data item, as number and text
    {70, "startprogram", "ee", fn_startprogram},    // process handle of a started program
    of_number<truncated>(71, "fix"),        // truncated toward zero, as a float
    of_number<fractional_part>(72, "frac"),  // fractional part
    {73, "bin", "e", fn_bin},               // binary digits
    {74, "convbase", "eee", fn_convbase},   // (text, from base, to base)
    {75, "environ", "e", fn_environ},       // environment variable
    {76, "dirfirst", "ee", fn_dirfirst},    // (pattern, attributes): first match
    {77, "dirnext", "", fn_dirnext},        // next match
    {78, "foundname", "", fn_foundname},
    {79, "foundtime", "", fn_foundtime},    // H:MM, local
    {80, "foundsize", "", fn_foundsize},
    {81, "foundattr", "", fn_foundattr},
    {82, "foundshortname", "", fn_foundshortname},
    {83, "founddate", "", fn_founddate},    // M-D-YYYY
    {84, "foundstamp", "", fn_foundstamp},  // packed local date and time
    of_number<arc_sine>(85, "asin"),
    of_number<arc_cosine>(86, "acos"),
    {87, "inputbytes", "e", fn_inputbytes},       // up to n bytes from standard input
    {88, "choice", "eee", fn_choice},       // (condition, if true, if false): both evaluated
    {89, "rgb", "eee", fn_rgb},             // colour from components
    {90, "respos", "e", fn_respos},         // image position of resource n
    {91, "rescount", "", fn_rescount},      // resources in the image
    {92, "fstrlen", "h", fn_fstrlen},       // declared length of a fixed-string variable
    {93, "varptr", "m", fn_variable_address},           // address of a variable
    {94, "peekstr", "e", fn_text_at},          // text at an address
    {95, "field", "eee", fn_field},         // (text, delimiter, n)
    {96, "num", "e", fn_num},               // the number, 0 for a text
    {97, "inpw", "e", fn_port_input},       // port word input
    {98, "count", "ee", fn_count},          // (text, part): occurrences
    {99, "inp", "e", fn_port_input},        // port byte input
    {100, "replace", "eee", fn_replace},    // (text, search, replacement): all
    {101, "formatnum", "eeee", fn_formatnum},  // (x, format, precision, digits)
    {102, "reverse", "e", fn_reverse},
    {103, "instrrev", "eee", fn_instrrev},  // (limit, text, part) or (text, part, n)
    {104, "format", "el", fn_format},       // format text and its arguments
    {105, "cursorhandle", "e", fn_cursor_handle},  // handle of a cursor shape
    {106, "callback", "Rb", fn_callback_address},       // (routine, argument count): trampoline address
    {107, "varkind", "v", fn_varkind},      // 0 integer, 1 float, 2 text
    {108, "libhandle", "e", fn_library_handle},       // handle of a loaded library
    of_number<ceiling>(109, "ceil"),
    of_number<floor_of>(110, "floor"),
    {111, "memcmp", "eee", fn_memory_compare},        // -1 when two byte ranges are equal
    {112, "pendingresult", "b", fn_pendingresult},  // the function result being built
    {113, "mousescreenx", "", fn_mouse_screen_x},  // mouse position on the screen
    {114, "mousescreeny", "", fn_mouse_screen_y},
    {115, "cellat", "eee", fn_cellat},        // console cell at row and column
};

constexpr bool rows_unique() {
  for (const auto& a : kBuiltins)
    for (const auto& b : kBuiltins)
      if (&a != &b && (a.code == b.code || a.name == b.name)) return false;
  return true;
}
static_assert(rows_unique(), "built-in codes and names are unique");

constexpr std::array<const BuiltinInfo*, 256> index_builtins() {
  std::array<const BuiltinInfo*, 256> table{};
  for (const auto& row : kBuiltins) table[row.code] = &row;
  return table;
}

constexpr auto kByCode = index_builtins();

}  // namespace

const BuiltinInfo* find_builtin(uint8_t code) { return kByCode[code]; }

const BuiltinInfo* find_builtin(std::string_view name) {
  for (const auto& row : kBuiltins)
    if (row.name == name) return &row;
  return nullptr;
}

void call_builtin(Runtime& rt, EvalState& s, uint8_t code) {
  const BuiltinInfo* row = kByCode[code];
  if (row == nullptr) return;  // undefined codes do nothing
  if (row->fn == nullptr)
    raise("Not implemented yet: built-in function " + std::string(row->name));
  row->fn(rt, s);
}

}  // namespace tailrun
