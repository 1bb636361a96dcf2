// The member rows of the Registry (72) and Clipboard (78) kinds. They are
// services of Windows: the kind table marks them as needing it, and their
// actions are not built yet, so every member raises before it reads an
// operand. The rows give the tools their operand layouts.
#include "objects/member_tables.hpp"

namespace tailrun {

namespace {

constexpr MemberInfo kRegistryRows[] = {
    {0, "rootkey", "n", nullptr, "", nullptr},
    {1, "currentkey", "-", nullptr, "", nullptr},
    {2, "currentpath", "-", nullptr, "", nullptr},
    {3, "openkey", "tf", nullptr, "tn", nullptr},  // key, create: 1 when open
    {4, "closekey", "", nullptr, "-", nullptr},
    {5, "keyname", "x", nullptr, "n", nullptr},    // subkey name i
    {6, "valuename", "x", nullptr, "n", nullptr},  // value name i
    {7, "keycount", "-", nullptr, "", nullptr},
    {8, "valuecount", "-", nullptr, "", nullptr},
    {9, "readinteger", "x", nullptr, "t", nullptr},
    {10, "readbyte", "xx", nullptr, "tn", nullptr},  // name, index: a byte of binary data
    {11, "readstring", "x", nullptr, "t", nullptr},
    {12, "createkey", "t", nullptr, "t", nullptr},
    {13, "deletekey", "t", nullptr, "t", nullptr},
    {14, "deletevalue", "t", nullptr, "t", nullptr},
    {15, "hassubkeys", "-", nullptr, "", nullptr},
    {16, "keyexists", "x", nullptr, "t", nullptr},
    {17, "movekey", "ttf", nullptr, "-", nullptr},  // old key, new key, delete the old
    {18, "connect", "t", nullptr, "t", nullptr},    // machine name
    {19, "readfloat", "x", nullptr, "t", nullptr},
    {20, "renamevalue", "tt", nullptr, "-", nullptr},
    {21, "valueexists", "x", nullptr, "t", nullptr},
    {22, "writeinteger", "tn", nullptr, "-", nullptr},
    {23, "writebinary", "*", nullptr, "-", nullptr},  // name, byte array, count
    {24, "writestring", "tt", nullptr, "-", nullptr},
    {25, "writefloat", "tn", nullptr, "-", nullptr},
    {26, "datasize", "x", nullptr, "t", nullptr},
    {27, "datatype", "x", nullptr, "t", nullptr},
};

constexpr MemberInfo kClipboardRows[] = {
    {0, "text", "t", nullptr, "", nullptr},
    {1, "clear", "", nullptr, "-", nullptr},
    {2, "close", "", nullptr, "-", nullptr},
    {3, "open", "", nullptr, "-", nullptr},
    {4, "hasformat", "x", nullptr, "n", nullptr},
    {5, "handle", "x", nullptr, "n", nullptr},      // the data of format f
    {6, "textlimit", "x", nullptr, "n", nullptr},   // at most n - 1 characters
    {7, "sethandle", "nn", nullptr, "-", nullptr},  // format, handle
    {8, "settext", "t", nullptr, "-", nullptr},
    {9, "format", "-", nullptr, "n", nullptr},
    {10, "formatcount", "-", nullptr, "", nullptr},
};

static_assert(member_codes_unique(kRegistryRows) && member_codes_unique(kClipboardRows));

}  // namespace

const MemberTable kRegistryMembers = make_member_table(kRegistryRows);
const MemberTable kClipboardMembers = make_member_table(kClipboardRows);

}  // namespace tailrun
