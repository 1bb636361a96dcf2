// The members of the OleContainer kind (86): a control on a form that embeds
// a server's document object, shows it through its verbs, and is driven
// through the object's automation interface like an OleObject.
#include "objects/member_tables.hpp"
#include "ole/automation_call.hpp"
#include "ole/ole_container_actions.hpp"

namespace tailrun {

namespace {

void call_statement(const MemberCall& call) {
  automation_call_statement(call.rt, call.kind, call.index);
}
Value call_query(const MemberCall& call) {
  return automation_call_query(call.rt, call.kind, call.index);
}

#define SET CONTAINER_ACTION(container_set)
#define GET CONTAINER_ACTION(container_get)
#define ACT CONTAINER_ACTION(container_act)
#define BIND CONTAINER_ACTION(container_bind)

constexpr MemberInfo kOleContainerRows[] = {
    {0, "create", "t", CONTAINER_ACTION(container_create), "t",
     CONTAINER_ACTION(container_create_query)},           // embeds a new object of a class
    {1, "call", "*", call_statement, "itl", call_query},  // name, arguments
    {2, "close", "", ACT, "-", nullptr},                  // the server closes it, saving
    {3, "parent", "o", CONTAINER_ACTION(container_parent), "-", nullptr},
    {4, "align", "n", SET, "", GET},
    {5, "left", "n", SET, "", GET},
    {6, "height", "n", SET, "", GET},
    {7, "top", "n", SET, "", GET},
    {8, "width", "n", SET, "", GET},
    {9, "show", "", ACT, "-", nullptr},  // verb -1, show
    {10, "borderstyle", "n", SET, "", GET},
    {11, "color", "n", SET, "", GET},
    {12, "cursor", "n", SET, "", GET},
    {13, "enabled", "f", SET, "", GET},
    {14, "modified", "f", SET, "", GET},
    {15, "hint", "t", SET, "", GET},
    {16, "showhint", "f", SET, "", GET},
    {17, "sizemode", "n", SET, "", GET},   // clip, center, scale, stretch, autosize
    {18, "state", "-", nullptr, "", GET},  // 0 none, 1 loaded, 2 running, 3 open, 4, 5 in place
    {19, "taborder", "n", SET, "", GET},
    {20, "visible", "f", SET, "", GET},
    {21, "copy", "", ACT, "-", nullptr},
    {22, "paste", "", ACT, "-", nullptr},
    {23, "updateobject", "", ACT, "-", nullptr},
    {24, "handle", "-", nullptr, "", GET},
    {25, "showoncreate", "f", SET, "", GET},
    {26, "allowinplace", "f", SET, "", GET},
    {27, "onobjectmove", "p", BIND, "-", nullptr},
    {28, "onresize", "p", BIND, "-", nullptr},
    {29, "onkeydown", "p", BIND, "-", nullptr},
    {30, "onkeypress", "p", BIND, "-", nullptr},
    {31, "onkeyup", "p", BIND, "-", nullptr},
    {32, "onmousedown", "p", BIND, "-", nullptr},
    {33, "onmousemove", "p", BIND, "-", nullptr},
    {34, "onmouseup", "p", BIND, "-", nullptr},
    {35, "uservalue", "n", SET, "", GET},
};

#undef SET
#undef GET
#undef ACT
#undef BIND

static_assert(member_codes_unique(kOleContainerRows));

}  // namespace

const MemberTable kOleContainerMembers = make_member_table(kOleContainerRows);

}  // namespace tailrun
