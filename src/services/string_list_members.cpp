// The members of the StringList kind (74).
#include <algorithm>
#include <memory>
#include <string>

#include "base/error.hpp"
#include "image/outside_access.hpp"
#include "objects/member_operands.hpp"
#include "objects/member_tables.hpp"
#include "os/file.hpp"
#include "os/system.hpp"
#include "services/streams/byte_stream.hpp"
#include "services/string_list.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

namespace {

// Every member finds its list through the call's index, and object_as is given the StringList
// kind.
StringListObject& list_of(const MemberCall& call) {
  return object_as<StringListObject>(call.rt, kStringListKind, call.index);
}

// ---- statement side

void set_duplicates(const MemberCall& call) {
  // The truncated value is narrowed to a byte, so 258 is stored as 2; the duplicates query returns
  // the stored byte.
  const auto mode = static_cast<uint8_t>(read_trunc_operand(call.rt));
  list_of(call).duplicates_mode = mode;
}

void set_sorted(const MemberCall& call) {
  const bool on = read_flag_operand(call.rt);
  list_of(call).set_sorted(on);
}

void clear_list(const MemberCall& call) {
  // The skip_byte calls here and in the members below match the 'i' positions in each member's
  // signature in kStringListRows.
  skip_byte(call.rt);
  list_of(call).clear();
}

void add_texts(const MemberCall& call) {
  StringListObject& list = list_of(call);
  // Each expression in the list is added in turn, so a sorted list places every text and applies
  // its duplicates mode.
  read_expression_list(call.rt, [&] { list.add(read_text_operand(call.rt)); });
}

// The i-th value names an item of the list as it was before the member:
// ascending indexes in one list delete the items they name. An index out of
// range is skipped.
void delete_items(const MemberCall& call) {
  StringListObject& list = list_of(call);
  int32_t i = 0;
  read_expression_list(call.rt, [&] {
    // Subtracting the number of values already read maps old indexes to current ones: 1 and 3 on
    // a, b, c, d, e remove b, then index 2, which is d. Skipped values are counted as well.
    const int64_t at = int64_t{read_trunc_operand(call.rt)} - i++;
    if (at >= 0 && at < list.count()) list.remove(at);
  });
}

void exchange_items(const MemberCall& call) {
  skip_byte(call.rt);
  const int32_t i = read_trunc_operand(call.rt);
  skip_byte(call.rt);
  const int32_t j = read_trunc_operand(call.rt);
  skip_byte(call.rt);
  list_of(call).exchange(i, j);
}

// The statement form of find only consumes its text expression; the search itself is done by
// find_query.
void ignore_text(const MemberCall& call) { skip_expression(call.rt); }

void insert_item(const MemberCall& call) {
  skip_byte(call.rt);
  const int32_t index = read_trunc_operand(call.rt);
  skip_byte(call.rt);
  std::string text = read_text_operand(call.rt);
  skip_byte(call.rt);
  // The item goes before the given index; an index equal to count appends, and a sorted list
  // raises.
  list_of(call).insert(index, std::move(text));
}

void sort_list(const MemberCall& call) {
  skip_byte(call.rt);
  list_of(call).sort();
}

void put_item(const MemberCall& call) {
  const int32_t index = read_trunc_operand(call.rt);
  // Truncates its index, while item_query reads its index with read_round_operand.
  std::string text = read_text_operand(call.rt);
  list_of(call).put(index, std::move(text));
}

void set_text(const MemberCall& call) {
  const std::string text = read_text_operand(call.rt);
  list_of(call).set_text(text);
}

void load_file(const MemberCall& call) {
  skip_byte(call.rt);
  const std::string name = read_text_operand(call.rt);
  skip_byte(call.rt);
  // Outside access is checked after the operands are read, so the code position stays correct even
  // when this raises.
  require_outside_access(call.rt, "load a string list");
  // Read access that leaves others free to read and write the file.
  constexpr uint16_t kReadSharingAll = 0x40;
  const std::unique_ptr<os::File> file = os::open_file(name, kReadSharingAll);
  if (file == nullptr) raise("Cannot open file " + name);
  // The whole file is read at once; a negative size is treated as empty, and a read shorter than
  // the size raises.
  std::string bytes(static_cast<size_t>(std::max<int64_t>(file->size(), 0)), '\0');
  if (file->read(bytes.data(), static_cast<int64_t>(bytes.size())) !=
      static_cast<int64_t>(bytes.size()))
    raise("Stream read error");
  // The file's lines replace the list's items.
  list_of(call).set_text(bytes);
}

void save_file(const MemberCall& call) {
  skip_byte(call.rt);
  const std::string name = read_text_operand(call.rt);
  skip_byte(call.rt);
  // The text is built before the access check, and each item is followed by CR LF.
  const std::string text = list_of(call).text();
  require_outside_access(call.rt, "save a string list");
  if (!os::write_whole_file(name, text)) raise("Cannot create file " + name);
}

// The named stream's bytes from its position to its end; a reference that
// names no stream changes nothing.
void load_stream(const MemberCall& call) {
  const ObjectName source = read_object_argument(call.rt);
  skip_byte(call.rt);
  StringListObject& list = list_of(call);
  // stream_named returns null for a reference that names no stream, and the list is left
  // unchanged.
  ByteStream* stream = stream_named(call.rt, source);
  if (stream == nullptr) return;
  const int64_t n = stream->size() - stream->position();
  if (n > kMaxStoreBytes) raise(kOutOfMemory);
  std::string bytes(static_cast<size_t>(n > 0 ? n : 0), '\0');
  // The string is cut to the bytes actually read, so a short read does not add zero bytes to the
  // last line.
  bytes.resize(static_cast<size_t>(stream->read(bytes.data(), n)));
  // The bytes replace the list's items; both loadstream and readstream use this member.
  list.set_text(bytes);
}

// Another string list's items; a reference to an object of another kind
// does nothing.
void append_list(const MemberCall& call) {
  const ObjectName source = read_object_argument(call.rt);
  skip_byte(call.rt);
  StringListObject& list = list_of(call);
  // The source must be a string list; its index is then looked up through the same list_of path.
  if (source.kind != kStringListKind) return;
  const StringListObject& from = list_of(MemberCall{call.rt, source.kind, source.index, 0});
  const std::vector<std::string> items = from.items();  // the list may be itself
  // Each item goes through add, so a sorted target places the items and applies its duplicates
  // mode.
  for (const std::string& item : items) list.add(item);
}

void split_text(const MemberCall& call) {
  const std::string text = read_text_operand(call.rt);
  const std::string separator = read_text_operand(call.rt);
  // The statement form discards the piece count that split_query returns.
  split_into(list_of(call), text, separator);
}

void join_texts(const MemberCall& call) {
  const int32_t from = read_trunc_operand(call.rt);
  const int32_t to = read_trunc_operand(call.rt);
  const std::string separator = read_text_operand(call.rt);
  join_items(list_of(call), from, to, separator);
}

// ---- query side

Value duplicates_query(const MemberCall& call) {
  // Returns the byte as stored, so a mode of 7 reads back as 7 even though it behaves like 1.
  return Value::from_number(list_of(call).duplicates_mode);
}
Value count_query(const MemberCall& call) { return Value::from_number(list_of(call).count()); }
Value sorted_query(const MemberCall& call) {
  return Value::from_number(list_of(call).sorted() ? 1 : 0);
}
Value find_query(const MemberCall& call) {
  const std::string text = read_text_operand(call.rt);
  return Value::from_number(list_of(call).index_of(text));
}
Value item_query(const MemberCall& call) {
  // The index is rounded, and at raises the list's index error when it is out of range.
  const int32_t index = read_round_operand(call.rt);
  return Value::from_text(list_of(call).at(index));
}
Value text_query(const MemberCall& call) { return Value::from_text(list_of(call).text()); }
Value split_query(const MemberCall& call) {
  const std::string text = read_text_operand(call.rt);
  const std::string separator = read_text_operand(call.rt);
  // Adds the pieces to the list as the statement form does, and also returns how many were handed
  // to add.
  return Value::from_number(split_into(list_of(call), text, separator));
}
Value join_query(const MemberCall& call) {
  const int32_t from = read_trunc_operand(call.rt);
  const int32_t to = read_trunc_operand(call.rt);
  const std::string separator = read_text_operand(call.rt);
  return Value::from_text(join_items(list_of(call), from, to, separator));
}

// Each row gives a member code, its name and signatures, and its statement and query handlers; a
// null handler marks a form the member does not have.
constexpr MemberInfo kStringListRows[] = {
    {0, "duplicates", "n", set_duplicates, "", duplicates_query},  // 0 ignore, 1 accept, 2 error
    {1, "count", "-", nullptr, "", count_query},
    {2, "sorted", "f", set_sorted, "", sorted_query},
    {3, "clear", "i", clear_list, "-", nullptr},
    {4, "add", "l", add_texts, "-", nullptr},        // texts
    {5, "delete", "l", delete_items, "-", nullptr},  // indexes of the list as it was
    {6, "exchange", "inini", exchange_items, "-", nullptr},
    {7, "find", "x", ignore_text, "t", find_query},     // index of the text, -1 when none
    {8, "insert", "initi", insert_item, "-", nullptr},  // before item index
    {9, "sort", "i", sort_list, "-", nullptr},
    {10, "item", "nt", put_item, "n", item_query},
    {11, "text", "t", set_text, "", text_query},  // lines ended by CR LF
    {12, "load", "iti", load_file, "-", nullptr},
    {13, "loadstream", "Si", load_stream, "-", nullptr},  // from the position to the end
    {14, "save", "iti", save_file, "-", nullptr},
    {15, "readstream", "Si", load_stream, "-", nullptr},
    {16, "append", "Si", append_list, "-", nullptr},     // another list's items
    {17, "split", "tt", split_text, "tt", split_query},  // text, separator: pieces added
    {18, "join", "nnt", join_texts, "nnt", join_query},  // from, to, separator
};

// Duplicate member codes in the rows are rejected at compile time.
static_assert(member_codes_unique(kStringListRows));

}  // namespace

// The exported table is built once from the rows above.
const MemberTable kStringListMembers = make_member_table(kStringListRows);

}  // namespace tailrun
