// The Form kind's members (kind 30) and the Application kind's (85).
#include "objects/forms/form_actions.hpp"
#include "objects/member_tables.hpp"
#include "services/canvas/surface_actions.hpp"

namespace tailrun {

namespace {

constexpr auto set = WINDOWS_ACTION(form_set);
constexpr auto get = WINDOWS_ACTION(form_get);
constexpr auto bind = WINDOWS_ACTION(form_bind);
constexpr auto hook = WINDOWS_ACTION(form_hook);
constexpr auto draw = WINDOWS_ACTION(form_draw);
constexpr auto measure = WINDOWS_ACTION(form_measure);
constexpr auto title = WINDOWS_ACTION(form_title_bar);
constexpr auto modal = WINDOWS_ACTION(form_show_modal);
constexpr auto font_set = WINDOWS_ACTION(form_font_set);
constexpr auto font_get = WINDOWS_ACTION(form_font_get);
constexpr MemberStatementFn later = nullptr;

Value no_answer(const MemberCall&) { return Value::from_number(0); }

// Forms: p handler position, o object reference, r resource number byte,
// g picture or icon (a file name or a selecting query), s a Rect operand,
// S a drawing surface operand.
constexpr MemberInfo kFormOwnRows[] = {
    {0, "caption", "t", set, "", get},
    {1, "left", "n", set, "", get},
    {2, "height", "n", set, "", get},
    {3, "show", "", set, kNoSide, nullptr},
    {4, "showmodal", "i", set, "", modal},  // the query answers the modal result
    {5, "top", "n", set, "", get},
    {6, "width", "n", set, "", get},
    {7, "icon", "g", set, "", get},            // the query leaves a copy in LastIcon
    {8, "center", "", set, kNoSide, nullptr},  // centred on the screen
    {9, "onresize", "p", bind, kNoSide, nullptr},
    {10, "clientheight", "n", set, "", get},
    {11, "clientwidth", "n", set, "", get},
    {12, "close", "", set, kNoSide, nullptr},
    {13, "color", "n", set, "", get},
    {14, "textout", "nntnn", draw, kNoSide, nullptr},  // x, y, text, foreground, background
    {15, "line", "nnnnn", draw, kNoSide, nullptr},     // x1, y1, x2, y2, colour
    {16, "onclick", "p", bind, kNoSide, nullptr},
    {17, "borderstyle", "n", set, "", get},
    {18, "formstyle", "n", set, "", get},
    {19, "windowstate", "n", set, "", get},
    {20, "tilemode", "n", set, "", get},
    {21, "mdichildcount", "x", set, "", get},
    {22, "arrangeicons", "i", set, kNoSide, nullptr},  // of minimized MDI children
    {23, "cascade", "i", set, kNoSide, nullptr},
    {24, "nextchild", "i", set, kNoSide, nullptr},
    {25, "previouschild", "i", set, kNoSide, nullptr},
    {26, "tile", "i", set, kNoSide, nullptr},  // in the tile mode
    {27, "onclose", "p", bind, kNoSide, nullptr},
    {28, "owner", "o", set, kNoSide, nullptr},  // always a form
    {29, "onkeypress", "p", bind, kNoSide, nullptr},
    {30, "onshow", "p", bind, kNoSide, nullptr},
    {31, "loadicon", "r", set, kNoSide, nullptr},
    {32, "onkeydown", "p", bind, kNoSide, nullptr},
    {33, "modalresult", "n", set, kNoSide, nullptr},
    {34, "onmousedown", "p", bind, kNoSide, nullptr},
    {35, "onmousemove", "p", bind, kNoSide, nullptr},
    {36, "onmouseup", "p", bind, kNoSide, nullptr},
    {37, "enabled", "f", set, "", get},
    {38, "visible", "f", set, "", get},
    {39, "showhint", "f", set, "", get},
    {40, "hint", "t", set, "", get},
    {41, "popupmenu", "o", set, kNoSide, nullptr},  // only none until menus exist
    {42, "cursor", "n", set, "", get},
    {43, "autoscroll", "f", set, "", get},
    {44, "hidetitle", "", title, kNoSide, nullptr},
    {45, "showtitle", "", title, kNoSide, nullptr},
    {46, "addicons", "l", set, kNoSide, nullptr},  // border icons
    {47, "removeicons", "l", set, kNoSide, nullptr},
    {48, "onpaint", "p", bind, kNoSide, nullptr},
    {49, "repaint", "", set, kNoSide, nullptr},
    {50, "handle", kNoSide, nullptr, "", get},
    {51, "hook", "p", hook, kNoSide, nullptr},          // the window procedure
    {52, "floodfill", "nnnn", draw, kNoSide, nullptr},  // x, y, fill, surface
    {53, "ellipse", "nnnnnn", draw, kNoSide, nullptr},  // x1, y1, x2, y2, pen, brush
    {54, "framerect", "nnnnn", draw, kNoSide, nullptr},
    {55, "setpixel", "nnn", draw, kNoSide, nullptr},  // rounded
    {56, "pixel", "nnn", draw, "nn", measure},        // truncated; the query rounds
    {57, "fillrect", "nnnnn", draw, kNoSide, nullptr},
    {58, "draw", "nng", SURFACE_ACTION(form_picture), kNoSide, nullptr},
    {59, "copymode", "n", draw, "", measure},
    {60, "copyrect", "sSsi", SURFACE_ACTION(form_picture), kNoSide, nullptr},
    {61, "onkeyup", "p", bind, kNoSide, nullptr},
    {62, "stretchdraw", "sigi", SURFACE_ACTION(form_picture), kNoSide, nullptr},
    {63, "textrect", "sininitininii", SURFACE_ACTION(form_picture), kNoSide, nullptr},
    {64, "textheight", kNoSide, nullptr, "t", measure},
    {65, "textwidth", kNoSide, nullptr, "t", measure},
    {66, "keypreview", "f", set, "", get},
    {67, "onhint", "p", bind, kNoSide, nullptr},  // the application's; 0 unbinds
    {68, "font", "o", set, kNoSide, nullptr},     // a Font object's attributes
    {69, "roundrect", "nnnnnnn", draw, kNoSide, nullptr},
    {70, "shape", "*", SURFACE_ACTION(form_picture), kNoSide, nullptr},  // by a bitmap's colours
};
constexpr auto kFormRows = with_font_members(kFormOwnRows, font_set, font_get);
static_assert(member_codes_unique(kFormRows));

constexpr auto app_set = WINDOWS_ACTION(application_set);
constexpr auto app_get = WINDOWS_ACTION(application_get);

constexpr MemberInfo kApplicationRows[] = {
    {0, "icon", "g", app_set, "", app_get},
    {1, "loadicon", "r", app_set, kNoSide, nullptr},
    {2, "handle", kNoSide, nullptr, "", app_get},   // the hidden application window
    {3, "exename", kNoSide, nullptr, "", app_get},  // without its directory
    {4, "title", "t", app_set, "", app_get},
    {5, "hintcolor", "n", app_set, "", app_get},
    {6, "hintshortpause", "n", app_set, "", app_get},
    {7, "hinthidepause", "n", app_set, "", app_get},
    {8, "hintpause", "n", app_set, "", app_get},
    {9, "helpfile", "t", app_set, "", app_get},
    {10, "terminate", "", app_set, kNoSide, nullptr},  // ends the process at once
    {11, "minimize", "", app_set, kNoSide, nullptr},
    {12, "helpcommand", "nn", app_set, kNoSide, nullptr},  // command, data
    {13, "helpcontext", "n", app_set, kNoSide, nullptr},
    {14, "helpjump", "t", app_set, kNoSide, nullptr},
    {15, "showhint", "f", app_set, "", app_get},
};
static_assert(member_codes_unique(kApplicationRows));

}  // namespace

// Queries of codes without a query side still answer one value (0), so the
// expression around them stays whole.
const MemberTable kFormMembers = make_member_table(kFormRows, no_answer);
const MemberTable kApplicationMembers = make_member_table(kApplicationRows, no_answer);

}  // namespace tailrun
