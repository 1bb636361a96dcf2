// The Bitmap kind's members (kind 66): an off-screen picture with a canvas.
#include "objects/member_tables.hpp"
#include "services/canvas/surface_actions.hpp"

namespace tailrun {

namespace {

constexpr auto set = SURFACE_ACTION(bitmap_set);
constexpr auto get = SURFACE_ACTION(bitmap_get);

// s a Rect operand, S a drawing surface or a stream, g a file name or a
// picture-selecting query, r a resource number.
constexpr MemberInfo kBitmapOwnRows[] = {
    {0, "height", "n", set, "", get},
    {1, "width", "n", set, "", get},
    {2, "font", "o", set, kNoSide, nullptr},
    {3, "textout", "nntnn", set, kNoSide, nullptr},   // x, y, text, foreground, background
    {4, "line", "nnnnn", set, kNoSide, nullptr},      // x1, y1, x2, y2, colour
    {5, "floodfill", "nnnn", set, kNoSide, nullptr},  // x, y, fill, surface
    {6, "ellipse", "nnnnnn", set, kNoSide, nullptr},  // x1, y1, x2, y2, pen, brush
    {7, "framerect", "nnnnn", set, kNoSide, nullptr},
    {8, "fillrect", "nnnnn", set, kNoSide, nullptr},
    {9, "setpixel", "nnn", set, kNoSide, nullptr},  // rounded
    {10, "pixel", "nnn", set, "nn", get},           // truncated; the query rounds
    {11, "handle", "n", set, "", get},              // the canvas's device context
    {12, "draw", "nng", set, kNoSide, nullptr},
    {13, "empty", kNoSide, nullptr, "", get},
    {14, "monochrome", "f", set, "", get},
    {15, "transparentcolor", "n", set, "", get},
    {16, "transparentmode", "n", set, "", get},
    {17, "loadfile", "iti", set, kNoSide, nullptr},
    {18, "savefile", "iti", set, kNoSide, nullptr},
    {19, "loadstream", "Si", set, kNoSide, nullptr},
    {20, "savestream", "Si", set, kNoSide, nullptr},
    {21, "picture", "g", set, "", get},  // the query selects this bitmap
    {22, "loadres", "r", set, kNoSide, nullptr},
    {23, "transparent", "f", set, "", get},
    {24, "copymode", "n", set, "", get},
    {25, "copyrect", "sSsi", set, kNoSide, nullptr},
    {26, "pixelformat", "n", set, "", get},
    {27, "stretchdraw", "sigi", set, kNoSide, nullptr},
    {28, "textrect", "sininitininii", set, kNoSide, nullptr},
    {29, "textheight", kNoSide, nullptr, "t", get},
    {30, "textwidth", kNoSide, nullptr, "t", get},
    {31, "rotate", "nnn", set, kNoSide, nullptr},  // centre x, y, degrees
    {32, "roundrect", "nnnnnnn", set, kNoSide, nullptr},
};
constexpr auto kBitmapRows = with_font_members(kBitmapOwnRows, set, get);
static_assert(member_codes_unique(kBitmapRows));

}  // namespace

const MemberTable kBitmapMembers = make_member_table(kBitmapRows);

}  // namespace tailrun
