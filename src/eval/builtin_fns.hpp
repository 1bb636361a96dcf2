// The actions of the built-in function rows, grouped by the file that
// implements them. Each reads its own arguments and pushes its value.
#pragma once

#include "base/register_call.hpp"
#include "eval/eval_state.hpp"

namespace tailrun {

// builtins_math.cpp
void fn_val(Runtime& rt, EvalState& s);
// The functions of one number (eval/builtins.hpp's NumberFn).
TAILRUN_REGCALL double absolute(double x);
// Each one-number function fills its row through of_number in builtins.cpp: the row's action
// evaluates one number and pushes the function's result, and the row holds the function itself as
// well.
TAILRUN_REGCALL double cosine(double x);
TAILRUN_REGCALL double sine(double x);
TAILRUN_REGCALL double tangent(double x);
TAILRUN_REGCALL double arc_tangent(double x);
TAILRUN_REGCALL double square_root(double x);
TAILRUN_REGCALL double exponential(double x);
TAILRUN_REGCALL double logarithm(double x);
// Backs both row 32 "int" and row 71 "fix", so the two names always give the same value.
TAILRUN_REGCALL double truncated(double x);  // toward zero
TAILRUN_REGCALL double fractional_part(double x);
TAILRUN_REGCALL double sign(double x);
TAILRUN_REGCALL double rounded_half_up(double x);  // Trunc(x + 0.5), as a 32-bit integer
TAILRUN_REGCALL double arc_sine(double x);
TAILRUN_REGCALL double arc_cosine(double x);
TAILRUN_REGCALL double ceiling(double x);
TAILRUN_REGCALL double floor_of(double x);
// Row 89 gives it three argument expressions, letters "eee".
void fn_rgb(Runtime& rt, EvalState& s);
void fn_num(Runtime& rt, EvalState& s);
// Serves both row 97 "inpw" and row 99 "inp" with the same letters, so the table draws no line
// between word and byte input.
void fn_port_input(Runtime& rt, EvalState& s);
// Row 36 is the only row whose argument letters begin with "?".
void fn_rnd(Runtime& rt, EvalState& s);

// builtins_text.cpp
void fn_asc(Runtime& rt, EvalState& s);
// call_builtin reaches these actions through a 256-entry table indexed by code; a code with no row
// returns without pushing anything.
void fn_len(Runtime& rt, EvalState& s);
void fn_left(Runtime& rt, EvalState& s);
void fn_right(Runtime& rt, EvalState& s);
void fn_mid(Runtime& rt, EvalState& s);
void fn_chr(Runtime& rt, EvalState& s);
void fn_ucase(Runtime& rt, EvalState& s);
void fn_lcase(Runtime& rt, EvalState& s);
void fn_ltrim(Runtime& rt, EvalState& s);
void fn_rtrim(Runtime& rt, EvalState& s);
void fn_string(Runtime& rt, EvalState& s);
void fn_space(Runtime& rt, EvalState& s);
void fn_deltext(Runtime& rt, EvalState& s);
void fn_insert(Runtime& rt, EvalState& s);
void fn_overwrite(Runtime& rt, EvalState& s);
void fn_field(Runtime& rt, EvalState& s);
void fn_replace(Runtime& rt, EvalState& s);
void fn_reverse(Runtime& rt, EvalState& s);
// Row 19 lists two argument orders under one "eee" signature, so telling them apart is left to
// this action, not the table.
void fn_instr(Runtime& rt, EvalState& s);
// Row 103 follows instr's two orders, with a limit where instr takes a start.
void fn_instrrev(Runtime& rt, EvalState& s);
void fn_count(Runtime& rt, EvalState& s);

// builtins_convert.cpp
void fn_str(Runtime& rt, EvalState& s);
void fn_hex(Runtime& rt, EvalState& s);
void fn_bin(Runtime& rt, EvalState& s);
void fn_convbase(Runtime& rt, EvalState& s);
void fn_formatnum(Runtime& rt, EvalState& s);
// Row 104 is the only row with the letter "l", after one expression.
void fn_format(Runtime& rt, EvalState& s);

// builtins_program.cpp
void fn_argcount(Runtime& rt, EvalState& s);
void fn_arg(Runtime& rt, EvalState& s);
void fn_numargcount(Runtime& rt, EvalState& s);
void fn_strargcount(Runtime& rt, EvalState& s);
void fn_numarg(Runtime& rt, EvalState& s);
void fn_strarg(Runtime& rt, EvalState& s);
// Reads from the frame after the running one, where a call's arguments are written before it
// enters that frame.
void fn_numparam(Runtime& rt, EvalState& s);
void fn_strparam(Runtime& rt, EvalState& s);
void fn_auxa(Runtime& rt, EvalState& s);
void fn_auxb(Runtime& rt, EvalState& s);
// lbound and ubound, letters "ae", are the only rows whose first argument letter is "a".
void fn_lbound(Runtime& rt, EvalState& s);
void fn_ubound(Runtime& rt, EvalState& s);
void fn_readdata(Runtime& rt, EvalState& s);
void fn_choice(Runtime& rt, EvalState& s);
void fn_respos(Runtime& rt, EvalState& s);
void fn_rescount(Runtime& rt, EvalState& s);
// Row 92 is the only row with the letter "h".
void fn_fstrlen(Runtime& rt, EvalState& s);
// Row 107 is the only row with the letter "v".
void fn_varkind(Runtime& rt, EvalState& s);
// Row 112 takes the letter "b", which row 106 also uses for its second argument.
void fn_pendingresult(Runtime& rt, EvalState& s);

// builtins_system.cpp
void fn_timer(Runtime& rt, EvalState& s);
void fn_curdir(Runtime& rt, EvalState& s);
void fn_environ(Runtime& rt, EvalState& s);
// Writes MM-DD-YYYY, while founddate (row 83) writes M-D-YYYY, so the two texts do not compare
// equal for the same day.
void fn_date(Runtime& rt, EvalState& s);
void fn_time(Runtime& rt, EvalState& s);
void fn_fileexists(Runtime& rt, EvalState& s);
void fn_direxists(Runtime& rt, EvalState& s);

// builtins_files.cpp
void fn_dirfirst(Runtime& rt, EvalState& s);
void fn_dirnext(Runtime& rt, EvalState& s);
void fn_foundname(Runtime& rt, EvalState& s);
void fn_foundtime(Runtime& rt, EvalState& s);
void fn_foundsize(Runtime& rt, EvalState& s);
void fn_foundattr(Runtime& rt, EvalState& s);
void fn_foundshortname(Runtime& rt, EvalState& s);
void fn_founddate(Runtime& rt, EvalState& s);
void fn_foundstamp(Runtime& rt, EvalState& s);

// builtins_console.cpp
void fn_inkey(Runtime& rt, EvalState& s);
// Row 35 takes no argument, unlike inputbytes (row 87), which reads one expression.
void fn_lineinput(Runtime& rt, EvalState& s);
void fn_inputbytes(Runtime& rt, EvalState& s);
// Row 43 declares one argument although its value goes unused; cursorrow (row 44) declares none.
void fn_cursorcol(Runtime& rt, EvalState& s);
void fn_cursorrow(Runtime& rt, EvalState& s);
void fn_screencell(Runtime& rt, EvalState& s);
void fn_pagecell(Runtime& rt, EvalState& s);
void fn_cellat(Runtime& rt, EvalState& s);
void fn_stdinhandle(Runtime& rt, EvalState& s);
void fn_stdouthandle(Runtime& rt, EvalState& s);
void fn_isconsole(Runtime& rt, EvalState& s);
void fn_pagewidth(Runtime& rt, EvalState& s);
void fn_pageheight(Runtime& rt, EvalState& s);
// Row 70 reads two expressions, the most of any console action here.
void fn_startprogram(Runtime& rt, EvalState& s);

}  // namespace tailrun
