// The members of the Registry kind (72): keys and values of the system
// registry through one os::Registry per object.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/error.hpp"
#include "calls/frames.hpp"
#include "image/outside_access.hpp"
#include "objects/member_operands.hpp"
#include "objects/member_tables.hpp"
#include "services/system_objects.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

namespace {

constexpr int32_t kTransferBytes = 32768;
constexpr int32_t kBinaryReadLimit = 32000;

// Outside access is checked before the object is looked up; each Registry object carries its own
// os::Registry, so root and open key state belong to that object.
os::Registry& registry_of(const MemberCall& call) {
  require_outside_access(call.rt, "the registry");
  return *object_as<RegistryObject>(call.rt, kRegistryKind, call.index).registry;
}

Value yes_no(bool b) { return Value::from_number(b ? 1 : 0); }
// Unsigned key values appear as signed 32-bit numbers: 2147483650 answers -2147483646.
Value signed_number(uint32_t v) { return Value::from_number(static_cast<int32_t>(v)); }

[[noreturn]] void raise_read_failed(const std::string& name) {
  raise("Failed to get data for '" + name + "'");
}
[[noreturn]] void raise_wrong_type(const std::string& name) {
  raise("Invalid data type for '" + name + "'");
}

// A value that must exist; raises otherwise.
std::string read_existing(const MemberCall& call, const std::string& name, os::RegistryData& type) {
  std::string data;
  // A missing value raises "Failed to get data", which the typed reads use in place of a default.
  if (!registry_of(call).read_value(name, type, data)) raise_read_failed(name);
  return data;
}

// The low 32 bits of a number taken toward zero: root keys are written as
// unsigned numbers such as 2147483650.
uint32_t low_bits(double v) {
  // The negated test also catches NaN and infinity; magnitudes from 9.2e18 up raise before the
  // int64 conversion. 2147483650.0 keeps 2147483650; -1.7 becomes -1, then 0xFFFFFFFF.
  if (!(std::fabs(v) < 9.2e18)) raise(kInvalidFloatOp);
  return static_cast<uint32_t>(static_cast<int64_t>(v));
}

// ---- statement side

void set_root(const MemberCall& call) {
  // Read as a full number rather than truncated to int32, so root keys above 2147483647 survive.
  const uint32_t key = low_bits(read_number_operand(call.rt));
  registry_of(call).set_root_key(key);
}
void open_key(const MemberCall& call) {
  const std::string key = read_text_operand(call.rt);
  const bool create = read_flag_operand(call.rt);
  registry_of(call).open_key(key, create);
}
void close_key(const MemberCall& call) { registry_of(call).close_key(); }
// Statement forms of query-only members consume their operands unused: one here, two for readbyte.
void ignore_one(const MemberCall& call) { skip_expression(call.rt); }
void ignore_two(const MemberCall& call) {
  skip_expression(call.rt);
  skip_expression(call.rt);
}
void create_key(const MemberCall& call) {
  const std::string key = read_text_operand(call.rt);
  registry_of(call).create_key(key);
}
void delete_key(const MemberCall& call) {
  const std::string key = read_text_operand(call.rt);
  registry_of(call).delete_key(key);
}
void delete_value(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  registry_of(call).delete_value(name);
}
void move_key(const MemberCall& call) {
  const std::string from = read_text_operand(call.rt);
  const std::string to = read_text_operand(call.rt);
  const bool remove = read_flag_operand(call.rt);
  registry_of(call).move_key(from, to, remove);
}
void connect(const MemberCall& call) {
  const std::string machine = read_text_operand(call.rt);
  registry_of(call).connect(machine);
}
void rename_value(const MemberCall& call) {
  const std::string from = read_text_operand(call.rt);
  const std::string to = read_text_operand(call.rt);
  os::Registry& r = registry_of(call);
  os::RegistryData type{}, ignored{};
  std::string data, other;
  // Nothing happens when the source is missing or the target already exists.
  if (!r.read_value(from, type, data) || r.read_value(to, ignored, other)) return;
  // The copy is written under the new name before the old one is deleted.
  r.write_value(to, type, data);
  r.delete_value(from);
}
void write_integer(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  const int32_t v = read_trunc_operand(call.rt);
  // The four bytes of the int32 in the machine's byte order; readinteger reads them back the same
  // way.
  registry_of(call).write_value(name, os::RegistryData::Integer,
                                std::string(reinterpret_cast<const char*>(&v), 4));
}
void write_string(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  const std::string text = read_text_operand(call.rt);
  // The value holds the text and its terminating zero.
  registry_of(call).write_value(name, os::RegistryData::String, text + '\0');
}
void write_float(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  const double v = read_number_operand(call.rt);
  // The double's eight bytes are stored as binary data, which readfloat accepts only when exactly
  // eight bytes long.
  registry_of(call).write_value(name, os::RegistryData::Binary,
                                std::string(reinterpret_cast<const char*>(&v), 8));
}

// Ignored byte, name, ignored byte, byte array (-1 and a slot: the array
// passed by reference), ignored byte, count, ignored byte. The bytes come
// from the array's first element on: at most the count, the 32768-byte
// transfer buffer and the bytes the array holds.
void write_binary(const MemberCall& call) {
  Runtime& rt = call.rt;
  skip_byte(rt);
  const std::string name = read_text_operand(rt);
  skip_byte(rt);
  // A 16-bit array number; -1 is followed by a slot byte looked up in the reference slots of the
  // current call depth.
  int32_t array = rt.code.i16();
  if (array == -1) array = read_ref_slot(rt, rt.frames.call_depth, rt.code.u8()).index;
  skip_byte(rt);
  const int32_t n = read_trunc_operand(rt);
  skip_byte(rt);
  const ArrayDescriptor& d = rt.stores.descriptor(VarType::kByte, array);
  // The count is the least of n, 32768 and d.multiplier[0], clamped to 0..32768: n = 100 with 50
  // held gives 50, and n = -5 gives 0, writing an empty binary value.
  const int64_t count = std::clamp<int64_t>(
      std::min<int64_t>({n, kTransferBytes, int64_t{d.multiplier[0]}}), 0, kTransferBytes);
  const TypedStore& bytes = rt.stores.arrays.numeric_store(VarType::kByte);
  std::string data(static_cast<size_t>(count), '\0');
  for (int64_t k = 0; k < count; ++k)
    data[static_cast<size_t>(k)] = static_cast<char>(bytes.load<uint8_t>(d.base + k));
  registry_of(call).write_value(name, os::RegistryData::Binary, data);
}

// ---- query side

Value root_query(const MemberCall& call) { return signed_number(registry_of(call).root_key()); }
Value current_key_query(const MemberCall& call) {
  return signed_number(registry_of(call).current_key());
}
Value current_path_query(const MemberCall& call) {
  return Value::from_text(registry_of(call).current_path());
}
Value open_key_query(const MemberCall& call) {
  const std::string key = read_text_operand(call.rt);
  // Unlike the statement form, the create flag is rounded and only its low byte is tested, so 256
  // counts as false.
  const bool create = (read_round_operand(call.rt) & 255) != 0;
  return yes_no(registry_of(call).open_key(key, create));
}
Value name_at(const std::vector<std::string>& names, int32_t i) {
  // An out-of-range index raises a list-index error here, unlike the printer's list members.
  if (i < 0 || i >= static_cast<int64_t>(names.size())) raise_list_index(i);
  return Value::from_text(names[static_cast<size_t>(i)]);
}
Value key_name_query(const MemberCall& call) {
  // Indices are rounded, so 1.5 selects 2.
  const int32_t i = read_round_operand(call.rt);
  return name_at(registry_of(call).key_names(), i);
}
Value value_name_query(const MemberCall& call) {
  const int32_t i = read_round_operand(call.rt);
  return name_at(registry_of(call).value_names(), i);
}
Value key_count_query(const MemberCall& call) {
  // Each count fetches the full name list.
  return Value::from_number(static_cast<double>(registry_of(call).key_names().size()));
}
Value value_count_query(const MemberCall& call) {
  return Value::from_number(static_cast<double>(registry_of(call).value_names().size()));
}
Value read_integer_query(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  os::RegistryData type{};
  const std::string data = read_existing(call, name, type);
  // Needs an Integer value of at least four bytes; only the first four are used.
  if (type != os::RegistryData::Integer || data.size() < 4) raise_wrong_type(name);
  int32_t v = 0;
  std::memcpy(&v, data.data(), 4);
  return Value::from_number(v);
}
// The byte at position i + 1 of the value's binary data; 0 when the value
// does not exist or the position lies outside its bytes.
Value read_byte_query(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  const int32_t i = read_round_operand(call.rt);
  os::RegistryData type{};
  std::string data;
  // A missing value answers 0 instead of raising.
  if (!registry_of(call).read_value(name, type, data)) return Value::from_number(0);
  const bool binary = type == os::RegistryData::Binary || type == os::RegistryData::Unknown;
  // Unknown types count as binary; any value over 32000 bytes raises even when binary.
  if (!binary || data.size() > static_cast<size_t>(kBinaryReadLimit)) raise_wrong_type(name);
  // The position is i + 1, computed in 64 bits so i = 2147483647 cannot overflow: with 3 bytes, i
  // = 1 answers the third byte, i = 2 answers 0, and i = -1 the first.
  const int64_t at = int64_t{i} + 1;
  if (at < 0 || at >= static_cast<int64_t>(data.size())) return Value::from_number(0);
  return Value::from_number(static_cast<uint8_t>(data[static_cast<size_t>(at)]));
}
Value read_string_query(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  os::RegistryData type{};
  const std::string data = read_existing(call, name, type);
  if (type != os::RegistryData::String && type != os::RegistryData::ExpandString)
    raise_wrong_type(name);
  // Stops at the first zero byte, or takes all the data when there is none, which drops the
  // terminator writestring stores.
  return Value::from_text(std::string(data.c_str(), strnlen(data.c_str(), data.size())));
}
Value create_key_query(const MemberCall& call) {
  const std::string key = read_text_operand(call.rt);
  return yes_no(registry_of(call).create_key(key));
}
Value delete_key_query(const MemberCall& call) {
  const std::string key = read_text_operand(call.rt);
  return yes_no(registry_of(call).delete_key(key));
}
Value delete_value_query(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  return yes_no(registry_of(call).delete_value(name));
}
Value has_subkeys_query(const MemberCall& call) { return yes_no(registry_of(call).has_subkeys()); }
Value key_exists_query(const MemberCall& call) {
  const std::string key = read_text_operand(call.rt);
  return yes_no(registry_of(call).key_exists(key));
}
Value connect_query(const MemberCall& call) {
  const std::string machine = read_text_operand(call.rt);
  return yes_no(registry_of(call).connect(machine));
}
Value read_float_query(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  os::RegistryData type{};
  const std::string data = read_existing(call, name, type);
  // Only Binary values of exactly eight bytes are taken as a float.
  if (type != os::RegistryData::Binary || data.size() != 8) raise_wrong_type(name);
  double v = 0;
  std::memcpy(&v, data.data(), 8);
  return Value::from_number(v);
}
Value value_exists_query(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  os::RegistryData type{};
  std::string data;
  return yes_no(registry_of(call).read_value(name, type, data));
}
Value data_size_query(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  os::RegistryData type{};
  std::string data;
  // -1 marks a missing value, so an existing empty value still answers 0.
  if (!registry_of(call).read_value(name, type, data)) return Value::from_number(-1);
  return Value::from_number(static_cast<double>(data.size()));
}
Value data_type_query(const MemberCall& call) {
  const std::string name = read_text_operand(call.rt);
  // The read's result is not checked; the answer is whatever type holds afterwards, starting from
  // Unknown.
  os::RegistryData type = os::RegistryData::Unknown;
  std::string data;
  registry_of(call).read_value(name, type, data);
  return Value::from_number(static_cast<int>(type));
}

// Members whose statement side is "x" or "xx" only skip their operands there and act as queries.
constexpr MemberInfo kRegistryRows[] = {
    {0, "rootkey", "n", set_root, "", root_query},
    {1, "currentkey", "-", nullptr, "", current_key_query},
    {2, "currentpath", "-", nullptr, "", current_path_query},
    {3, "openkey", "tf", open_key, "tn", open_key_query},  // key, create: 1 when open
    {4, "closekey", "", close_key, "-", nullptr},
    {5, "keyname", "x", ignore_one, "n", key_name_query},      // subkey name i
    {6, "valuename", "x", ignore_one, "n", value_name_query},  // value name i
    {7, "keycount", "-", nullptr, "", key_count_query},
    {8, "valuecount", "-", nullptr, "", value_count_query},
    {9, "readinteger", "x", ignore_one, "t", read_integer_query},
    {10, "readbyte", "xx", ignore_two, "tn", read_byte_query},  // name, i: byte i + 1
    {11, "readstring", "x", ignore_one, "t", read_string_query},
    {12, "createkey", "t", create_key, "t", create_key_query},
    {13, "deletekey", "t", delete_key, "t", delete_key_query},
    {14, "deletevalue", "t", delete_value, "t", delete_value_query},
    {15, "hassubkeys", "-", nullptr, "", has_subkeys_query},
    {16, "keyexists", "x", ignore_one, "t", key_exists_query},
    {17, "movekey", "ttf", move_key, "-", nullptr},     // old key, new key, delete the old
    {18, "connect", "t", connect, "t", connect_query},  // machine name
    {19, "readfloat", "x", ignore_one, "t", read_float_query},
    {20, "renamevalue", "tt", rename_value, "-", nullptr},
    {21, "valueexists", "x", ignore_one, "t", value_exists_query},
    {22, "writeinteger", "tn", write_integer, "-", nullptr},
    {23, "writebinary", "*", write_binary, "-", nullptr},  // name, byte array, count
    {24, "writestring", "tt", write_string, "-", nullptr},
    {25, "writefloat", "tn", write_float, "-", nullptr},
    {26, "datasize", "x", ignore_one, "t", data_size_query},  // -1 when missing
    {27, "datatype", "x", ignore_one, "t", data_type_query},
};

// Two rows with the same code fail compilation.
static_assert(member_codes_unique(kRegistryRows));

}  // namespace

const MemberTable kRegistryMembers = make_member_table(kRegistryRows);

}  // namespace tailrun
