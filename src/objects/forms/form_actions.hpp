// The actions of the Form and Application members, built on Windows only:
// on other platforms the kinds raise "<kind> objects need Windows" before
// any member runs, and the tables carry no actions (WINDOWS_ACTION).
#pragma once

#include "objects/members.hpp"

#if defined(_WIN32)
#define WINDOWS_ACTION(fn) fn
#else
#define WINDOWS_ACTION(fn) nullptr
#endif

namespace tailrun {

void form_set(const MemberCall& call);       // properties and methods
Value form_get(const MemberCall& call);      // property queries
void form_bind(const MemberCall& call);      // handler positions
void form_hook(const MemberCall& call);      // the window-procedure hook (member 51)
void form_draw(const MemberCall& call);      // canvas operations
Value form_measure(const MemberCall& call);  // pixel and text size queries
void form_title_bar(const MemberCall& call);
Value form_show_modal(const MemberCall& call);
void form_font_set(const MemberCall& call);
Value form_font_get(const MemberCall& call);

void application_set(const MemberCall& call);
Value application_get(const MemberCall& call);

}  // namespace tailrun
