// The Canvas kind's members (kind 50): a paint box on a form that the
// program paints in its paint handler.
#include "objects/member_tables.hpp"
#include "services/canvas/surface_actions.hpp"

namespace tailrun {

namespace {

constexpr auto set = SURFACE_ACTION(paint_box_set);
constexpr auto get = SURFACE_ACTION(paint_box_get);

// o an object reference, p a handler position, s a Rect operand, S a
// drawing surface, g a picture-selecting query.
constexpr MemberInfo kPaintBoxOwnRows[] = {
    {0, "left", "n", set, "", get},
    {1, "height", "n", set, "", get},
    {2, "top", "n", set, "", get},
    {3, "width", "n", set, "", get},
    {4, "font", "o", set, kNoSide, nullptr},
    {5, "onpaint", "p", set, kNoSide, nullptr},
    {6, "onclick", "p", set, kNoSide, nullptr},
    {7, "ondblclick", "p", set, kNoSide, nullptr},
    {8, "textout", "nntnn", set, kNoSide, nullptr},  // x, y, text, foreground, background
    {9, "line", "nnnnn", set, kNoSide, nullptr},     // x1, y1, x2, y2, colour
    {10, "parent", "o", set, kNoSide, nullptr},
    {11, "floodfill", "nnnn", set, kNoSide, nullptr},  // x, y, fill, surface
    {12, "ellipse", "nnnnnn", set, kNoSide, nullptr},  // x1, y1, x2, y2, pen, brush
    {13, "framerect", "nnnnn", set, kNoSide, nullptr},
    {14, "enabled", "f", set, "", get},
    {15, "visible", "f", set, "", get},
    {16, "color", "n", set, "", get},
    {17, "hint", "t", set, "", get},
    {18, "showhint", "f", set, "", get},
    {19, "onmousedown", "p", set, "", get},  // the query answers the cursor
    {20, "onmousemove", "p", set, kNoSide, nullptr},
    {21, "onmouseup", "p", set, kNoSide, nullptr},
    {22, "cursor", "n", set, kNoSide, nullptr},  // read back by the query of code 19
    {25, "fillrect", "nnnnn", set, kNoSide, nullptr},
    {26, "popupmenu", "o", set, kNoSide, nullptr},
    {27, "setpixel", "nnn", set, kNoSide, nullptr},  // rounded
    {28, "pixel", "nnn", set, "nn", get},            // truncated; the query rounds
    {29, "handle", "n", set, "", get},               // the canvas's device context
    {30, "draw", "nng", set, kNoSide, nullptr},
    {31, "repaint", "i", set, kNoSide, nullptr},
    {32, "copymode", "n", set, kNoSide, nullptr},
    {33, "copyrect", "sSsi", set, kNoSide, nullptr},
    {34, "align", "n", set, "", get},
    {35, "clientheight", "n", set, "", get},
    {36, "clientwidth", "n", set, "", get},
    {37, "stretchdraw", "sigi", set, kNoSide, nullptr},
    {38, "textrect", "sininitininii", set, kNoSide, nullptr},
    {39, "textheight", kNoSide, nullptr, "t", get},
    {40, "textwidth", kNoSide, nullptr, "t", get},
    {41, "rotate", "nnn", set, kNoSide, nullptr},  // centre x, y, degrees
    {42, "uservalue", "n", set, "", get},
    {43, "roundrect", "nnnnnnn", set, kNoSide, nullptr},
};
constexpr auto kPaintBoxRows = with_font_members(kPaintBoxOwnRows, set, get);
static_assert(member_codes_unique(kPaintBoxRows));

}  // namespace

const MemberTable kPaintBoxMembers = make_member_table(kPaintBoxRows);

}  // namespace tailrun
