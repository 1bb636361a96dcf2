// The members of the Clipboard kind (78): the system clipboard, one for the
// process; the object index is not used.
#include <algorithm>
#include <string>

#include "base/error.hpp"
#include "image/outside_access.hpp"
#include "objects/member_operands.hpp"
#include "objects/member_tables.hpp"
#include "objects/object_model.hpp"
#include "os/registry.hpp"

namespace tailrun {

namespace {

// Upper bound for textlimit's n, so at most 32767 characters are answered.
constexpr int32_t kTextLimit = 32768;

// Every member checks outside access first, then fetches the system clipboard once into the object
// model, where all clipboard objects share it. A null result raises, which is how non-Windows
// builds refuse the kind.
os::Clipboard& clipboard(const MemberCall& call) {
  require_outside_access(call.rt, "the clipboard");
  ObjectModel& model = objects_of(call.rt);
  if (model.clipboard == nullptr) model.clipboard = os::system_clipboard();
  if (model.clipboard == nullptr) raise("Clipboard objects need Windows");
  return *model.clipboard;
}

// ---- statement side

void set_text(const MemberCall& call) {
  const std::string text = read_text_operand(call.rt);
  clipboard(call).set_text(text);
}
void clear(const MemberCall& call) { clipboard(call).clear(); }
void close(const MemberCall& call) { clipboard(call).close(); }
void open(const MemberCall& call) { clipboard(call).open(); }
// Statement form of query-only members: the operand is read and discarded, so the code position
// stays in step.
void ignore_one(const MemberCall& call) { skip_expression(call.rt); }
void set_handle(const MemberCall& call) {
  const int32_t format = read_trunc_operand(call.rt);
  const int32_t handle = read_trunc_operand(call.rt);
  // Both values are truncated and then reinterpreted as unsigned, so -1 becomes 0xFFFFFFFF.
  clipboard(call).set_handle(static_cast<uint32_t>(format), static_cast<uint32_t>(handle));
}

// ---- query side

// The whole text, up to its first zero byte.
Value text_query(const MemberCall& call) { return Value::from_text(clipboard(call).text()); }
Value has_format_query(const MemberCall& call) {
  // The format number is rounded here, while sethandle truncates.
  const int32_t format = read_round_operand(call.rt);
  return Value::from_number(clipboard(call).has_format(static_cast<uint32_t>(format)) ? 1 : 0);
}
Value handle_query(const MemberCall& call) {
  const int32_t format = read_round_operand(call.rt);
  return Value::from_number(
      static_cast<int32_t>(clipboard(call).handle_of(static_cast<uint32_t>(format))));
}
// At most n - 1 characters, n kept between 1 and 32768.
Value limited_text_query(const MemberCall& call) {
  // n = 0 clamps to 1 and answers ""; n = 5 answers at most 4 characters; n = 40000 clamps to
  // 32768, giving 32767.
  const int32_t n = std::clamp(read_round_operand(call.rt), 1, kTextLimit);
  std::string text = clipboard(call).text();
  if (text.size() > static_cast<size_t>(n - 1)) text.resize(static_cast<size_t>(n - 1));
  return Value::from_text(std::move(text));
}
Value format_query(const MemberCall& call) {
  const int32_t i = read_trunc_operand(call.rt);
  // Only the low 16 bits of the format are answered.
  return Value::from_number(clipboard(call).format_at(i) & 0xFFFF);
}
Value format_count_query(const MemberCall& call) {
  return Value::from_number(clipboard(call).format_count());
}

// Query-only rows either skip their operands on the statement side or have no statement action;
// action-only rows mark the query side "-" with no function.
constexpr MemberInfo kClipboardRows[] = {
    {0, "text", "t", set_text, "", text_query},
    {1, "clear", "", clear, "-", nullptr},
    {2, "close", "", close, "-", nullptr},
    {3, "open", "", open, "-", nullptr},
    {4, "hasformat", "x", ignore_one, "n", has_format_query},
    {5, "handle", "x", ignore_one, "n", handle_query},           // the data of format f
    {6, "textlimit", "x", ignore_one, "n", limited_text_query},  // at most n - 1 characters
    {7, "sethandle", "nn", set_handle, "-", nullptr},            // format, handle
    {8, "settext", "t", set_text, "-", nullptr},
    {9, "format", "-", nullptr, "n", format_query},
    {10, "formatcount", "-", nullptr, "", format_count_query},
};

// Two rows with the same code fail compilation.
static_assert(member_codes_unique(kClipboardRows));

}  // namespace

const MemberTable kClipboardMembers = make_member_table(kClipboardRows);

}  // namespace tailrun
