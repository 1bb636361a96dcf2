// The member tables of the kinds that are built, each defined beside its
// members' actions.
#pragma once

#include "objects/members.hpp"

namespace tailrun {

extern const MemberTable kFileStreamMembers;      // services/streams/stream_members.cpp
extern const MemberTable kMemoryStreamMembers;    // services/streams/stream_members.cpp
extern const MemberTable kStringListMembers;      // services/string_list_members.cpp
extern const MemberTable kRegistryMembers;        // services/registry_members.cpp
extern const MemberTable kClipboardMembers;       // services/clipboard_members.cpp
extern const MemberTable kFontMembers;            // objects/font.cpp
extern const MemberTable kRectMembers;            // objects/records.cpp
extern const MemberTable kNotifyIconDataMembers;  // objects/records.cpp
extern const MemberTable kFormMembers;            // objects/forms/form_members.cpp
extern const MemberTable kApplicationMembers;     // objects/forms/form_members.cpp
extern const MemberTable kOleObjectMembers;       // ole/ole_object_members.cpp
extern const MemberTable kOleContainerMembers;    // ole/ole_container_members.cpp
extern const MemberTable kSocketMembers;          // net/socket_members.cpp
extern const MemberTable kBitmapMembers;          // services/canvas/bitmap_members.cpp
extern const MemberTable kPaintBoxMembers;        // services/canvas/paint_box_members.cpp
extern const MemberTable kImageMembers;           // services/canvas/image_members.cpp
extern const MemberTable kPrinterMembers;         // services/canvas/printer_members.cpp
extern const MemberTable kImageListMembers;       // services/canvas/image_list_members.cpp

}  // namespace tailrun
