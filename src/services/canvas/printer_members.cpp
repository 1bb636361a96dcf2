// The Printer kind's members (kind 73): the one printer object of the
// process, its print job and the canvas of the job's current page.
#include "objects/member_tables.hpp"
#include "services/canvas/surface_actions.hpp"

namespace tailrun {

namespace {

// SURFACE_ACTION gives the function on Windows and nullptr elsewhere, so non-Windows builds get
// rows with no actions.
constexpr auto set = SURFACE_ACTION(printer_set);
constexpr auto get = SURFACE_ACTION(printer_get);

// Each row gives the code, the name, the statement side's operand signature and action, then the
// query side's signature and action; kNoSide marks a missing side. Signatures must match what the
// actions read: printers' "xx" matches the two skip_expression calls in printer_set, and its query
// "n" matches the one index read in printer_get. Codes 200 to 213 reach the font helpers as 0 to
// 13.
constexpr MemberInfo kPrinterRows[] = {
    {0, "aborted", kNoSide, nullptr, "", get},
    {1, "cancopies", kNoSide, nullptr, "", get},
    {2, "canorientation", kNoSide, nullptr, "", get},
    {3, "cancollate", kNoSide, nullptr, "", get},
    {4, "copies", "n", set, "", get},
    {5, "handle", kNoSide, nullptr, "", get},
    {6, "orientation", "n", set, "", get},  // 0 portrait, 1 landscape
    {7, "pageheight", kNoSide, nullptr, "", get},
    {8, "pagenumber", kNoSide, nullptr, "", get},
    {9, "pagewidth", kNoSide, nullptr, "", get},
    {10, "printerindex", "n", set, "", get},
    {11, "title", "t", set, "", get},  // the job's name
    {12, "printing", kNoSide, nullptr, "", get},
    {13, "printers", "xx", set, "n", get},  // the query answers printer i's name
    {14, "fonts", "xx", set, "n", get},     // the query answers printer font i's name
    {15, "abort", "", set, kNoSide, nullptr},
    {16, "begindoc", "", set, kNoSide, nullptr},
    {17, "enddoc", "", set, kNoSide, nullptr},
    {18, "newpage", "", set, kNoSide, nullptr},
    {19, "fontcount", kNoSide, nullptr, "", get},
    {20, "printercount", kNoSide, nullptr, "", get},
    {21, "font", "o", set, kNoSide, nullptr},
    {22, "textout", "nntnn", set, kNoSide, nullptr},
    {23, "line", "nnnnn", set, kNoSide, nullptr},
    {24, "floodfill", "nnnn", set, kNoSide, nullptr},
    {25, "ellipse", "nnnnnn", set, kNoSide, nullptr},
    {26, "framerect", "nnnnn", set, kNoSide, nullptr},
    {27, "fillrect", "nnnnn", set, kNoSide, nullptr},
    {28, "setpixel", "nnn", set, kNoSide, nullptr},
    {29, "pixel", "nnn", set, "nn", get},
    {30, "draw", "nng", set, kNoSide, nullptr},
    {31, "copymode", "n", set, "", get},
    {32, "copyrect", "sSsi", set, kNoSide, nullptr},
    {33, "stretchdraw", "sigi", set, kNoSide, nullptr},
    {34, "textrect", "sininitininii", set, kNoSide, nullptr},
    {35, "textheight", kNoSide, nullptr, "t", get},
    {36, "textwidth", kNoSide, nullptr, "t", get},
    {37, "roundrect", "nnnnnnn", set, kNoSide, nullptr},
    {200, "fontcolor", "n", set, "", get},
    {201, "fontname", "t", set, "", get},
    {202, "fontsize", "n", set, "", get},
    {203, "addfontstyle", "l", set, "", get},
    {204, "removefontstyle", "l", set, "", get},
    {205, "screenfontcount", "x", set, "", get},
    {206, "screenfont", "xx", set, "n", get},
    {207, "fonthandle", "n", set, "", get},
    {208, "fontcharset", "n", set, "", get},
    {209, "fontpitch", "n", set, "", get},
    {210, "bold", "n", set, "", get},
    {211, "italic", "n", set, "", get},
    {212, "underline", "n", set, "", get},
    {213, "strikeout", "n", set, "", get},
};
// Two rows with the same code fail compilation.
static_assert(member_codes_unique(kPrinterRows));

}  // namespace

// Exposes the rows as the Printer kind's lookup table.
const MemberTable kPrinterMembers = make_member_table(kPrinterRows);

}  // namespace tailrun
