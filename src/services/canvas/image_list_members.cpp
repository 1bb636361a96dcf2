// The ImageList kind's members (kind 57): equally sized images added from
// resources and files, drawn onto drawing surfaces and taken out again.
#include "objects/member_tables.hpp"
#include "services/canvas/surface_actions.hpp"

namespace tailrun {

namespace {

constexpr auto set = SURFACE_ACTION(image_list_set);
constexpr auto get = SURFACE_ACTION(image_list_get);

// r a resource number, g a file name (or a number: nothing to load),
// S a drawing surface.
constexpr MemberInfo kImageListRows[] = {
    {0, "bkcolor", "n", set, "", get},
    {1, "blendcolor", "n", set, "", get},
    {2, "count", kNoSide, nullptr, "", get},
    {3, "drawingstyle", "n", set, "", get},
    {4, "height", "n", set, "", get},
    {5, "width", "n", set, "", get},
    {6, "imagetype", "n", set, "", get},
    {7, "masked", "n", set, "", get},
    {8, "shareimages", "n", set, "", get},
    {9, "addres", "irini", set, kNoSide, nullptr},      // resource, mask colour
    {10, "addiconres", "iri", set, kNoSide, nullptr},   // resource
    {11, "addfile", "itini", set, kNoSide, nullptr},    // bitmap file, mask colour
    {12, "addiconfile", "iti", set, kNoSide, nullptr},  // icon file
    {13, "clear", "", set, kNoSide, nullptr},
    {14, "delete", "n", set, kNoSide, nullptr},
    {15, "insertres", "inirini", set, kNoSide, nullptr},     // index, resource, mask colour
    {16, "inserticonres", "iniri", set, kNoSide, nullptr},   // index, resource
    {17, "insertfile", "inigini", set, kNoSide, nullptr},    // index, bitmap file, mask colour
    {18, "inserticonfile", "inigi", set, kNoSide, nullptr},  // index, icon file
    {19, "bitmap", kNoSide, nullptr, "n", get},              // selects image i as a bitmap
    {20, "iconof", kNoSide, nullptr, "n", get},              // leaves image i in LastIcon
    {21, "handle", "n", set, "", get},
    {22, "draw", "Sininini", set, kNoSide, nullptr},  // surface, x, y, index
};
static_assert(member_codes_unique(kImageListRows));

}  // namespace

const MemberTable kImageListMembers = make_member_table(kImageListRows);

}  // namespace tailrun
