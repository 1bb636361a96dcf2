// The record kinds: Rect (four 32-bit fields: left, top, right, bottom) and
// NotifyIconData (the system's 88-byte notification icon structure). Their
// tables exist from start-up; programs fill them and hand their addresses
// to libraries.
#include <algorithm>
#include <cstring>
#include <string>

#include "base/error.hpp"
#include "native/record_arguments.hpp"
#include "objects/member_operands.hpp"
#include "objects/member_tables.hpp"
#include "objects/object_model.hpp"

namespace tailrun {

namespace {

constexpr int kTipOffset = 24;
constexpr int kTipBytes = 64;

uint8_t* record_bytes(Runtime& rt, uint8_t kind, int32_t index) {
  if (index < 0 || index >= kSingleObjects)
    raise("Record index " + std::to_string(index) + " is outside 0 to 50");
  RecordTables& records = objects_of(rt).records;
  const auto i = static_cast<size_t>(index);
  return kind == kRectKind ? records.rects[i].data() : records.notify_icons[i].data();
}

// The 32-bit field of member m: Rect fields follow each other from byte 0;
// the icon record's member m is the field at byte 4 m.
int32_t* field_of(const MemberCall& call) {
  return reinterpret_cast<int32_t*>(record_bytes(call.rt, call.kind, call.index) + 4 * call.member);
}

void set_field(const MemberCall& call) {
  const int32_t v = read_trunc_operand(call.rt);
  std::memcpy(field_of(call), &v, 4);
}

Value get_field(const MemberCall& call) {
  int32_t v = 0;
  std::memcpy(&v, field_of(call), 4);
  return Value::from_number(v);
}

// The tip holds 64 bytes: at most 63 characters and the zero byte, so that a
// long text cannot reach the next record.
void set_tip(const MemberCall& call) {
  const std::string text = read_text_operand(call.rt);
  uint8_t* tip = record_bytes(call.rt, call.kind, call.index) + kTipOffset;
  const size_t n = std::min<size_t>(text.size(), kTipBytes - 1);
  std::memcpy(tip, text.data(), n);
  tip[n] = 0;
}

Value get_tip(const MemberCall& call) {
  const auto* tip =
      reinterpret_cast<const char*>(record_bytes(call.rt, call.kind, call.index) + kTipOffset);
  return Value::from_text(std::string(tip, strnlen(tip, kTipBytes)));
}

constexpr MemberInfo kRectRows[] = {
    {0, "left", "n", set_field, "", get_field},
    {1, "top", "n", set_field, "", get_field},
    {2, "right", "n", set_field, "", get_field},
    {3, "bottom", "n", set_field, "", get_field},
};

constexpr MemberInfo kNotifyIconRows[] = {
    {0, "size", "-", nullptr, "", get_field},       // cbSize: 88, set by the declaration
    {1, "wnd", "n", set_field, "", get_field},      // hWnd: the window that gets the messages
    {2, "id", "n", set_field, "", get_field},       // uID: the icon's identifier
    {3, "flags", "n", set_field, "", get_field},    // uFlags: which fields are valid
    {4, "message", "n", set_field, "", get_field},  // uCallbackMessage
    {5, "icon", "n", set_field, "", get_field},     // hIcon
    {6, "tip", "t", set_tip, "", get_tip},          // szTip: the tool tip text
};

static_assert(member_codes_unique(kRectRows) && member_codes_unique(kNotifyIconRows));

}  // namespace

const MemberTable kRectMembers = make_member_table(kRectRows);
const MemberTable kNotifyIconDataMembers = make_member_table(kNotifyIconRows);

void* record_argument_address(Runtime& rt, uint8_t kind, int32_t index) {
  return record_bytes(rt, kind, index);
}

}  // namespace tailrun
