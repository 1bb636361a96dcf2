// The Image kind's members (kind 43): a control that shows a picture, drawn
// on through the picture's canvas.
#include "objects/member_tables.hpp"
#include "services/canvas/surface_actions.hpp"

namespace tailrun {

namespace {

constexpr auto set = SURFACE_ACTION(image_set);
constexpr auto get = SURFACE_ACTION(image_get);

// g a file name or a selecting query, r a resource number, o an object
// reference, p a handler position, s a Rect operand, S a drawing surface.
constexpr MemberInfo kImageOwnRows[] = {
    {0, "autosize", "f", set, "", get},
    {1, "center", "f", set, "", get},
    {2, "left", "n", set, "", get},
    {3, "height", "n", set, "", get},
    {4, "top", "n", set, "", get},
    {5, "width", "n", set, "", get},
    {6, "icon", "g", set, "", get},     // the query also leaves the icon in LastIcon
    {7, "picture", "g", set, "", get},  // the query selects this image's picture
    {8, "transparent", "f", set, "", get},
    {9, "onclick", "p", set, kNoSide, nullptr},
    {10, "ondblclick", "p", set, kNoSide, nullptr},
    {11, "textout", "nntnn", set, kNoSide, nullptr},
    {12, "line", "nnnnn", set, kNoSide, nullptr},
    {13, "parent", "o", set, kNoSide, nullptr},
    {14, "floodfill", "nnnn", set, kNoSide, nullptr},
    {15, "ellipse", "nnnnnn", set, kNoSide, nullptr},
    {16, "framerect", "nnnnn", set, kNoSide, nullptr},
    {17, "enabled", "f", set, "", get},
    {18, "visible", "f", set, "", get},
    {19, "loadres", "r", set, kNoSide, nullptr},      // into the picture's bitmap
    {20, "loadiconres", "r", set, kNoSide, nullptr},  // into the picture's icon
    {21, "onmousedown", "p", set, kNoSide, nullptr},
    {22, "onmousemove", "p", set, kNoSide, nullptr},
    {23, "onmouseup", "p", set, kNoSide, nullptr},
    {24, "cursor", "n", set, "", get},
    {25, "showhint", "f", set, "", get},
    {26, "hint", "t", set, "", get},
    {27, "popupmenu", "o", set, kNoSide, nullptr},
    {28, "setpixel", "nnn", set, kNoSide, nullptr},
    {29, "pixel", "nnn", set, "nn", get},
    {30, "fillrect", "nnnnn", set, kNoSide, nullptr},
    {31, "stretch", "f", set, "", get},
    {32, "incrementaldisplay", "f", set, "", get},
    {33, "handle", "n", set, "", get},  // sets the picture's bitmap; the query answers the canvas's
    {34, "draw", "nng", set, kNoSide, nullptr},
    {35, "repaint", "i", set, kNoSide, nullptr},
    {36, "copymode", "n", set, "", get},
    {37, "copyrect", "sSsi", set, kNoSide, nullptr},
    {38, "font", "o", set, kNoSide, nullptr},
    {39, "align", "n", set, "", get},
    {40, "stretchdraw", "sigi", set, kNoSide, nullptr},
    {41, "textrect", "sininitininii", set, kNoSide, nullptr},
    {42, "textheight", kNoSide, nullptr, "t", get},
    {43, "textwidth", kNoSide, nullptr, "t", get},
    {44, "rotate", "nnn", set, kNoSide, nullptr},
    {45, "uservalue", "n", set, "", get},
    {46, "roundrect", "nnnnnnn", set, kNoSide, nullptr},
};
constexpr auto kImageRows = with_font_members(kImageOwnRows, set, get);
static_assert(member_codes_unique(kImageRows));

}  // namespace

const MemberTable kImageMembers = make_member_table(kImageRows);

}  // namespace tailrun
