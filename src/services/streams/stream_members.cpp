// The members of the stream kinds: FileStream (46, a file opened into one of
// the 51 FileStreamTable slots) and MemoryStream (47, a growable block of
// memory in the kind's registry). Both answer the same transfers; each table
// lists the codes its kind gives them.
#include <algorithm>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "image/outside_access.hpp"
#include "native/raw_memory.hpp"
#include "objects/member_operands.hpp"
#include "objects/member_tables.hpp"
#include "os/file.hpp"
#include "services/streams/stream_transfer.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

namespace {

// ORed into every open's mode word.
constexpr uint16_t kShareWithEverybody = 0x40;
constexpr int64_t kWritePiece = 32000;

// Resolves the calling object's kind and index to its stream, so one action serves both tables.
ByteStream& stream_of(const MemberCall& call) {
  return *stream_named(call.rt, ObjectName{call.kind, call.index});
}

// Raises unless the object is a MemoryStream, which restricts the members that use it to that
// kind.
MemoryStreamObject& memory_of(const MemberCall& call) {
  return object_as<MemoryStreamObject>(call.rt, kMemoryStreamKind, call.index);
}

// Indices outside 0 to kSingleObjects - 1 raise. The reference returned is the slot's owner, so
// assigning to it or resetting it closes the stream held there.
std::unique_ptr<FileStreamObject>& slot_of(const MemberCall& call) {
  if (call.index < 0 || call.index >= kSingleObjects)
    raise("File stream " + std::to_string(call.index) + " is outside 0 to 50");
  return objects_of(call.rt).file_streams[static_cast<size_t>(call.index)];
}

// Opens the file into the slot; a stream that was there is closed once the
// new one is open, so it does not stay locked until the process ends.
bool open_into_slot(const MemberCall& call, const std::string& name, int32_t mode) {
  std::unique_ptr<FileStreamObject>& slot = slot_of(call);  // a bad index opens nothing
  require_outside_access(call.rt, "open a file stream");
  // Keeps the mode's low 16 bits and adds the share flag: 0x10002 becomes 0x42.
  const auto word = static_cast<uint16_t>((mode & 0xFFFF) | kShareWithEverybody);
  std::unique_ptr<os::File> file = os::open_file(name, word);
  // A failed open leaves the stream already in the slot untouched.
  if (!file) return false;
  slot = std::make_unique<FileStreamObject>(std::move(file));
  return true;
}

// ---- statement side

void open_file(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  const int32_t mode = read_trunc_operand(call.rt);
  if (open_into_slot(call, name, mode)) return;
  // The message names creation only when the mode's low 16 bits equal os::kFileCreate.
  const bool create = (mode & 0xFFFF) == os::kFileCreate;
  raise(std::string(create ? "Cannot create file " : "Cannot open file ") + name);
}

// Closing an empty slot does nothing.
void close_file(const MemberCall& call) { slot_of(call).reset(); }

void write_number_member(const MemberCall& call) {
  const double value = read_number_operand(call.rt);
  const int32_t code = read_trunc_operand(call.rt);
  write_number(stream_of(call), value, code);
}

void write_text_member(const MemberCall& call) {
  const std::string s = read_text_operand(call.rt);
  const int32_t n = read_trunc_operand(call.rt);
  write_text(stream_of(call), s, n);
}

void seek_member(const MemberCall& call) {
  const int32_t offset = read_trunc_operand(call.rt);
  const int32_t origin = read_trunc_operand(call.rt);
  // An origin outside 0 to 2 moves nothing, though both operands are still consumed.
  if (origin >= 0 && origin <= 2) stream_of(call).seek(offset, origin);
}

void set_position(const MemberCall& call) {
  const int32_t p = read_trunc_operand(call.rt);
  stream_of(call).set_position(p);
}

// StreamReference (its tag 29 reads no subscripts), ignored byte, count, ignored byte.
void copy_member(const MemberCall& call) {
  const ObjectName source = read_object_argument(call.rt, false);
  skip_byte(call.rt);
  const int32_t count = read_trunc_operand(call.rt);
  skip_byte(call.rt);
  ByteStream* from = stream_named(call.rt, source);
  // All operands are consumed first; a source that resolves to no stream copies nothing.
  if (from != nullptr) copy_stream(stream_of(call), *from, count);
}

void write_line_member(const MemberCall& call) {
  const std::string s = read_text_operand(call.rt);
  write_line(stream_of(call), s);
}

// The flag sets the direction: true writes the array to the stream, false reads it back.
void write_array(const MemberCall& call) { transfer_array(call.rt, &stream_of(call), true); }
void read_array(const MemberCall& call) { transfer_array(call.rt, &stream_of(call), false); }
void write_field(const MemberCall& call) {
  transfer_structure_field(call.rt, &stream_of(call), true);
}
void read_field(const MemberCall& call) {
  transfer_structure_field(call.rt, &stream_of(call), false);
}

void write_resource_member(const MemberCall& call) {
  const int32_t p = read_trunc_operand(call.rt);
  write_resource(call.rt, stream_of(call), p);
}

void write_byte(const MemberCall& call) {
  const auto b = static_cast<uint8_t>(read_trunc_operand(call.rt));
  // Only the low 8 bits are written: 300 becomes 44.
  stream_of(call).write_all(&b, 1);
}

void ignore_number(const MemberCall& call) { skip_expression(call.rt); }

void set_size(const MemberCall& call) {
  const int32_t n = read_trunc_operand(call.rt);
  // Negative sizes become 0 inside set_size.
  memory_of(call).set_size(n);
}

void clear_memory(const MemberCall& call) { memory_of(call).clear(); }

// Pieces of at most 32000 bytes; an error while writing ends the member
// without a report.
void write_in_pieces(const MemberCall& call) {
  const std::string s = read_text_operand(call.rt);
  const int32_t n = read_trunc_operand(call.rt);
  MemoryStreamObject& memory = memory_of(call);
  try {
    // n = 70000 writes pieces of 32000, 32000 and 6000 bytes, each starting at the offset reached
    // in s, clipped to its length.
    for (int64_t at = 0; at < n; at += kWritePiece) {
      const int64_t k = std::min<int64_t>(kWritePiece, n - at);
      const std::string_view rest =
          std::string_view(s).substr(std::min(static_cast<size_t>(at), s.size()));
      write_text(memory, rest, k);
    }
  } catch (const RuntimeError&) {
  }
}

void write_from_memory(const MemberCall& call) {
  const int32_t address = read_trunc_operand(call.rt);
  const int32_t n = read_trunc_operand(call.rt);
  // Counts below 1 do nothing; counts above kMaxStoreBytes raise before the access check.
  if (n < 1) return;
  if (n > kMaxStoreBytes) raise(kOutOfMemory);
  require_outside_access(call.rt, "read memory by address");
  std::vector<uint8_t> bytes(static_cast<size_t>(n));
  // The n bytes at the address are copied into a local buffer first, then written at the stream's
  // position.
  copy_memory(address_of(bytes.data()), address, n);
  memory_of(call).write_all(bytes.data(), n);
}

// The bytes the stream holds from its position, zeros where it ends; the
// position moves by n.
void read_into_memory(const MemberCall& call) {
  const int32_t address = read_trunc_operand(call.rt);
  const int32_t n = read_trunc_operand(call.rt);
  if (n < 1) return;
  if (n > kMaxStoreBytes) raise(kOutOfMemory);
  require_outside_access(call.rt, "write memory by address");
  MemoryStreamObject& memory = memory_of(call);
  std::vector<uint8_t> bytes(static_cast<size_t>(n), 0);
  // The read may deliver fewer than n bytes, leaving zeros, but the position still moves by n:
  // size 10, position 8, n = 5 copies two bytes and three zeros and sets the position to 13.
  const int64_t start = memory.position();
  memory.read(bytes.data(), n);
  copy_memory(address, address_of(bytes.data()), n);
  memory.set_position(start + n);
}

// ---- query side

Value open_query(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  const int32_t mode = read_round_operand(call.rt);
  // Failing to open answers 0 rather than raising; a bad slot index still raises.
  return Value::from_number(open_into_slot(call, name, mode) ? -1 : 0);
}

Value read_number_query(const MemberCall& call) {
  // The width code is read as a full number and passed on unchanged.
  const double code = read_number_operand(call.rt);
  return Value::from_number(read_number(stream_of(call), code));
}

Value read_text_query(const MemberCall& call) {
  const int32_t n = read_round_operand(call.rt);
  return Value::from_text(read_text(stream_of(call), n));
}

Value size_query(const MemberCall& call) {
  return Value::from_number(static_cast<double>(stream_of(call).size()));
}

Value position_query(const MemberCall& call) {
  return Value::from_number(static_cast<double>(stream_of(call).position()));
}

Value read_line_query(const MemberCall& call) {
  return Value::from_text(read_line(stream_of(call)));
}

Value line_count_query(const MemberCall& call) {
  return Value::from_number(line_count(stream_of(call)));
}

Value end_query(const MemberCall& call) {
  ByteStream& stream = stream_of(call);
  // A position at or past the end answers -1.
  return Value::from_number(stream.position() >= stream.size() ? -1 : 0);
}

Value handle_query(const MemberCall& call) {
  // handle appears only in the FileStream table, so the stream is taken as a FileStreamObject.
  auto* file = static_cast<FileStreamObject*>(&stream_of(call));
  return Value::from_number(static_cast<double>(static_cast<int32_t>(file->handle())));
}

Value read_byte_query(const MemberCall& call) {
  uint8_t b = 0;
  // b stays 0 when nothing is read, so at the end this answers 0.
  stream_of(call).read(&b, 1);
  return Value::from_number(b);
}

Value memory_query(const MemberCall& call) {
  // An empty block answers address 0, since data() is null then.
  return Value::from_number(address_of(memory_of(call).data()));
}

// The same action may sit under different codes in the two tables, for example writearray at 19
// here and 20 for memory streams.
constexpr MemberInfo kFileStreamRows[] = {
    {0, "open", "tn", open_file, "tn", open_query},  // name, mode: -1 opened, 0 failed
    {1, "close", "", close_file, "-", nullptr},
    {2, "readnum", "-", nullptr, "n", read_number_query},      // WidthCode
    {3, "readtext", "-", nullptr, "n", read_text_query},       // n bytes, spaces after the end
    {4, "writenum", "nn", write_number_member, "-", nullptr},  // value, WidthCode
    {5, "writetext", "tn", write_text_member, "-", nullptr},   // text, byte count
    {6, "seek", "nn", seek_member, "-", nullptr},              // offset, origin
    {7, "size", "x", ignore_number, "", size_query},
    {8, "position", "n", set_position, "", position_query},
    {9, "copyfrom", "sini", copy_member, "-", nullptr},  // stream, count (0: all of it)
    {10, "readline", "-", nullptr, "", read_line_query},
    {11, "writeline", "t", write_line_member, "-", nullptr},  // text, CR, LF
    {12, "linecount", "-", nullptr, "", line_count_query},
    {15, "readstr", "-", nullptr, "n", read_text_query},
    {16, "writestr", "tn", write_text_member, "-", nullptr},
    {19, "writearray", "A", write_array, "-", nullptr},
    {20, "readarray", "A", read_array, "-", nullptr},
    {21, "eof", "-", nullptr, "", end_query},            // -1 at the end
    {22, "writefield", "F", write_field, "-", nullptr},  // a structure's array field
    {23, "readfield", "F", read_field, "-", nullptr},
    {24, "handle", "-", nullptr, "", handle_query},
    {25, "writeres", "n", write_resource_member, "-", nullptr},  // a resource's image position
    {26, "readbyte", "-", nullptr, "", read_byte_query},
    {27, "writebyte", "n", write_byte, "-", nullptr},
};

// Here size has a statement side that resizes the block, where the file table's size statement
// only discards its operand.
constexpr MemberInfo kMemoryStreamRows[] = {
    {0, "setsize", "n", set_size, "-", nullptr},
    {1, "clear", "", clear_memory, "-", nullptr},
    {2, "readnum", "-", nullptr, "n", read_number_query},
    {3, "readtext", "-", nullptr, "n", read_text_query},
    {4, "writenum", "nn", write_number_member, "-", nullptr},
    {5, "writetext", "tn", write_text_member, "-", nullptr},
    {6, "seek", "nn", seek_member, "-", nullptr},
    {7, "size", "n", set_size, "", size_query},
    {8, "position", "n", set_position, "", position_query},
    {9, "copyfrom", "sini", copy_member, "-", nullptr},
    {10, "readline", "-", nullptr, "", read_line_query},
    {11, "writeline", "t", write_line_member, "-", nullptr},
    {12, "linecount", "-", nullptr, "", line_count_query},
    {15, "readstr", "-", nullptr, "n", read_text_query},
    {16, "writepieces", "tn", write_in_pieces, "-", nullptr},  // in pieces of 32000 bytes
    {17, "memory", "-", nullptr, "", memory_query},            // the block's address, 0 when empty
    {20, "writearray", "A", write_array, "-", nullptr},
    {21, "readarray", "A", read_array, "-", nullptr},
    {22, "writemem", "nn", write_from_memory, "-", nullptr},  // address, count
    {23, "readmem", "nn", read_into_memory, "-", nullptr},    // address, count
    {24, "writefield", "F", write_field, "-", nullptr},
    {25, "readfield", "F", read_field, "-", nullptr},
    {26, "writeres", "n", write_resource_member, "-", nullptr},
};

// A repeated code in either table fails compilation.
static_assert(member_codes_unique(kFileStreamRows) && member_codes_unique(kMemoryStreamRows));

}  // namespace

const MemberTable kFileStreamMembers = make_member_table(kFileStreamRows);
const MemberTable kMemoryStreamMembers = make_member_table(kMemoryStreamRows);

}  // namespace tailrun
