// The registry members on a registry kept in memory: what they read and
// write, their errors, and the guarded byte reads and binary writes. The
// members are the same on Windows, where the system's registry stands behind
// them.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "asm/assembler.hpp"
#include "objects/member_tables.hpp"
#include "services/system_objects.hpp"
#include "store/array_shape.hpp"

namespace tailrun {
namespace {

// One key's values, and a root key.
class MemoryRegistry final : public os::Registry {
 public:
  // Only the root key is kept as key state: it is stored and returned unchanged, so the rootkey
  // test sees the exact unsigned value that was written.
  uint32_t root_key() const override { return root; }
  void set_root_key(uint32_t key) override { root = key; }
  // Key navigation is not modelled: each open, create, delete, exists and connect call fails, so
  // only the value members are exercised.
  uint32_t current_key() const override { return 0; }
  std::string current_path() const override { return {}; }
  bool open_key(const std::string&, bool) override { return false; }
  void close_key() override {}
  bool create_key(const std::string&) override { return false; }
  bool delete_key(const std::string&) override { return false; }
  bool key_exists(const std::string&) override { return false; }
  bool has_subkeys() override { return false; }
  void move_key(const std::string&, const std::string&, bool) override {}
  bool connect(const std::string&) override { return false; }
  std::vector<std::string> key_names() override { return {}; }
  // Names come in the map's sorted order. With int, real and text stored, index 0 is int, which is
  // what the valuename query expects.
  std::vector<std::string> value_names() override {
    std::vector<std::string> names;
    for (const auto& [name, value] : values) names.push_back(name);
    return names;
  }
  // A missing name returns false and leaves type and data as the caller passed them.
  bool read_value(const std::string& name, os::RegistryData& type, std::string& data) override {
    auto it = values.find(name);
    if (it == values.end()) return false;
    type = it->second.first;
    data = it->second.second;
    return true;
  }
  // An existing name is replaced. The bytes are kept as given, including a trailing NUL.
  void write_value(const std::string& name, os::RegistryData type,
                   const std::string& data) override {
    values[name] = {type, data};
  }
  bool delete_value(const std::string& name) override { return values.erase(name) > 0; }

  uint32_t root = os::kCurrentUserKey;
  // Each value name maps to its registry type and its data bytes.
  std::map<std::string, std::pair<os::RegistryData, std::string>> values;
};

class RegistryMembers : public ::testing::Test {
 protected:
  // Keeps a typed pointer to the MemoryRegistry before ownership moves into kind 72's table. Kind
  // 72 is the kind that run and ask pass in each MemberCall.
  RegistryMembers() {
    auto object = std::make_unique<RegistryObject>(std::make_unique<MemoryRegistry>());
    // The cast holds because the object was built around a MemoryRegistry just above. The object
    // lives on in kind.owned, so the pointer stays valid.
    registry = static_cast<MemoryRegistry*>(object->registry.get());
    ComponentRegistry& kind = objects_of(rt).registries[72];
    kind.positions.push_back(object.get());
    kind.owned.push_back(std::move(object));
    // Byte array 1 with the four elements 10, 20, 30, 40.
    const Bounds upper{3, {}};
    // An upper bound of 3 gives elements 0 to 3.
    rt.stores.declare_array(VarType::kByte, 1, make_shape(std::span(&upper, 1)));
    for (int k = 0; k < 4; ++k)
      rt.stores.write_element(VarType::kByte, k, Value::from_number(10 * (k + 1)));
  }

  // Runs the statement side of `member` with the operands written after it.
  void run(const std::string& member, const std::string& operands) {
    at(".code\n    Registry[0]." + member + " " + operands + "\n", 10);
    kRegistryMembers.find(member)->run(MemberCall{rt, 72, 0, kRegistryMembers.find(member)->code});
  }
  // The query side of `member`.
  Value ask(const std::string& member, const std::string& operands = "") {
    const std::string args = operands.empty() ? "" : "(" + operands + ")";
    at(".code\n    print Registry[0]." + member + args + ", stay\n", 12);
    const MemberInfo* row = kRegistryMembers.find(member);
    return row->answer(MemberCall{rt, 72, 0, row->code});
  }

  Runtime rt;
  MemoryRegistry* registry = nullptr;

 private:
  // Loads a freshly assembled image and sets the position from which the member reads its
  // operands.
  void at(const std::string& source, int64_t operands) {
    rt.code.assign(tailasm::assemble(source));
    rt.forget_decoded();  // decoded forms belong to the image before
    rt.code.set_position(operands);
  }
};

// A count of 100 is cut to the array's 4 bytes, a count of 2 takes the first two, and a negative
// count writes no bytes. The value written reads back with type 4 and size 4.
TEST_F(RegistryMembers, BinaryWritesTakeAtMostTheBytesTheArrayHolds) {
  run("writebinary", "\"bin\", byte[1], 100");
  EXPECT_EQ(registry->values["bin"].second, std::string("\x0A\x14\x1E\x28"));
  run("writebinary", "\"two\", byte[1], 2");
  EXPECT_EQ(registry->values["two"].second, std::string("\x0A\x14"));
  run("writebinary", "\"none\", byte[1], -5");
  EXPECT_EQ(registry->values["none"].second, "");
  EXPECT_EQ(ask("datasize", "\"bin\"").number, 4);
  EXPECT_EQ(ask("datatype", "\"bin\"").number, 4);
}

// Index i reads byte i + 1, so 0 gives 20 and 2 gives 40. Index 3 would be a fifth byte and -9
// lies before the data, so both give 0, as does a missing value.
TEST_F(RegistryMembers, ByteReadsGiveByteIPlusOneAndZeroOutsideTheData) {
  run("writebinary", "\"bin\", byte[1], 4");
  EXPECT_EQ(ask("readbyte", "\"bin\", 0").number, 20);
  EXPECT_EQ(ask("readbyte", "\"bin\", 2").number, 40);
  EXPECT_EQ(ask("readbyte", "\"bin\", 3").number, 0);
  EXPECT_EQ(ask("readbyte", "\"bin\", -9").number, 0);
  EXPECT_EQ(ask("readbyte", "\"missing\", 0").number, 0);
  run("writestring", "\"text\", \"abc\"");
  EXPECT_THROW(ask("readbyte", "\"text\", 0"), RuntimeError);  // not binary data
}

// -5.9 reads back as -5, so the fraction is dropped. A string is stored with a NUL after it, 6
// bytes for hello. A missing value has type 0 and size -1.
TEST_F(RegistryMembers, ValuesComeBackWithTheirTypes) {
  run("writeinteger", "\"int\", -5.9");
  run("writestring", "\"text\", \"hello\"");
  run("writefloat", "\"real\", 2.5");
  EXPECT_EQ(ask("readinteger", "\"int\"").number, -5);
  EXPECT_EQ(ask("readstring", "\"text\"").text, "hello");
  EXPECT_EQ(registry->values["text"].second, std::string("hello\0", 6));
  EXPECT_EQ(ask("readfloat", "\"real\"").number, 2.5);
  EXPECT_EQ(ask("datatype", "\"int\"").number, 3);
  EXPECT_EQ(ask("datatype", "\"text\"").number, 1);
  EXPECT_EQ(ask("datatype", "\"nothing\"").number, 0);
  EXPECT_EQ(ask("datasize", "\"nothing\"").number, -1);
  EXPECT_EQ(ask("valueexists", "\"int\"").number, 1);
  EXPECT_EQ(ask("valuecount").number, 3);
  EXPECT_EQ(ask("valuename", "0").text, "int");
  // Three values make 0 to 2 the only valid indices.
  EXPECT_THROW(ask("valuename", "3"), RuntimeError);
  try {
    ask("readinteger", "\"text\"");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_STREQ(e.what(), "Invalid data type for 'text'");
  }
  try {
    ask("readstring", "\"nothing\"");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_STREQ(e.what(), "Failed to get data for 'nothing'");
  }
  run("renamevalue", "\"int\", \"text\"");  // the new name exists: nothing happens
  EXPECT_EQ(ask("valueexists", "\"int\"").number, 1);
  // Renaming to a free name moves the value: the old name is gone, and int2 reads -5.
  run("renamevalue", "\"int\", \"int2\"");
  EXPECT_EQ(ask("valueexists", "\"int\"").number, 0);
  EXPECT_EQ(ask("readinteger", "\"int2\"").number, -5);
}

// 2147483650 is stored as 0x80000002. Read signed, it is 2147483650 - 2^32 = -2147483646.
TEST_F(RegistryMembers, RootKeysAreUnsignedNumbersReadBackSigned) {
  EXPECT_EQ(ask("rootkey").number, -2147483647);
  run("rootkey", "2147483650");
  EXPECT_EQ(registry->root, 0x80000002u);
  EXPECT_EQ(ask("rootkey").number, -2147483646);
}

}  // namespace
}  // namespace tailrun
