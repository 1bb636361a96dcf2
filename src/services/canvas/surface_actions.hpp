// The actions of the drawing kinds' members (Canvas, Image, Bitmap, Printer,
// ImageList) and of the form members that draw pictures, built on Windows
// only: elsewhere the kinds raise "<kind> objects need Windows" before any
// member runs, and the tables carry no actions.
#pragma once

#include "objects/members.hpp"

#if defined(_WIN32)
#define SURFACE_ACTION(fn) fn
#else
#define SURFACE_ACTION(fn) nullptr
#endif

namespace tailrun {

void bitmap_set(const MemberCall& call);
Value bitmap_get(const MemberCall& call);
void paint_box_set(const MemberCall& call);
Value paint_box_get(const MemberCall& call);
void image_set(const MemberCall& call);
Value image_get(const MemberCall& call);
void printer_set(const MemberCall& call);
Value printer_get(const MemberCall& call);
void image_list_set(const MemberCall& call);
Value image_list_get(const MemberCall& call);

// Form members 58 (draw), 60 (copy rectangle), 62 (stretch draw), 63 (text
// in a rectangle) and 70 (the window shaped by a bitmap).
void form_picture(const MemberCall& call);

}  // namespace tailrun
