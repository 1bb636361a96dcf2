// The loader's walk over the image blocks, the start of the main program, and
// images that are malformed.
#include "image/loader.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "asm/assembler.hpp"
#include "base/error.hpp"
#include "eval/builtins.hpp"
#include "exec/statements.hpp"
#include "image/resources.hpp"
#include "program_runner.hpp"
#include "runtime/runtime.hpp"
#include "runtime/startup.hpp"

namespace tailrun {
namespace {

using testing::run_image_bytes;
using testing::run_program;

std::vector<uint8_t> bytes_of(const std::string& source) { return tailasm::assemble(source); }

// With s = 18 the expectations come to 19 and 27 for the two resource positions, 36 for the data
// start and 43 for the code start. The data pointer begins at the data start.
TEST(Loader, RecordsResourcesAfterSkipBlocksAndFindsTheCode) {
  Runtime rt;
  // Skip blocks of 4, 6 and 5 bytes in all (1 + n each): s = 5 + 7 + 6 = 18.
  const bool has_main = load_image(rt, bytes_of(R"(
.skip
.skip 1, 2
.skip 9
.resource 10, 20, 30
.resource
.data
    string "item"
.code
    print "x"
    end
)"));
  EXPECT_TRUE(has_main);
  ASSERT_EQ(rt.layout.resource_count, 2);
  const int s = 18;
  EXPECT_EQ(rt.layout.resources[0], s + 1);
  EXPECT_EQ(rt.layout.resources[1], s + 1 + 4 + 3 + 1);
  const int data_start = rt.layout.resources[1] + 4 + 1 + 4;
  EXPECT_EQ(rt.layout.data_start, data_start);
  EXPECT_EQ(rt.data_pointer, data_start);
  EXPECT_EQ(rt.layout.code_start, data_start + 3 + 4);

  // read_resource_at gives a separate stream over the block's own bytes, at position 0, and leaves
  // the code stream where it was.
  CodeStream& scratch = read_resource_at(rt, rt.layout.resources[0]);
  EXPECT_EQ(scratch.bytes(), (std::vector<uint8_t>{10, 20, 30}));
  EXPECT_EQ(scratch.position(), 0);
  EXPECT_TRUE(read_resource_at(rt, rt.layout.resources[1]).bytes().empty());
  EXPECT_EQ(rt.code.position(), rt.layout.code_start) << "reading a resource keeps the position";
}

// Any index outside 0 to resource_count - 1 gives position 0, negative ones included.
TEST(Loader, ResourcePositionIsZeroOutsideTheTable) {
  Runtime rt;
  load_image(rt, bytes_of(".resource 1\n.code\n"));
  EXPECT_EQ(resource_position(rt, 0), rt.layout.resources[0]);
  EXPECT_EQ(resource_position(rt, 1), 0);
  EXPECT_EQ(resource_position(rt, -1), 0);
}

// Here code_start = 1 + 4 + 1 + 1 + 4 = 11, right after the data section's length field, so a
// length of 4 leaves no data bytes after it.
TEST(Loader, SkipBlockAfterAResourceIsTheDataSectionTag) {
  Runtime rt;
  // 10 after a resource block is the data section's tag; its length is 4.
  load_image(rt, bytes_of(".resource 7\n.byte 10\n.i32 4\n.byte 0, 2, 11, 1, 34\n"));
  EXPECT_EQ(rt.layout.resource_count, 1);
  EXPECT_EQ(rt.layout.code_start, 1 + 4 + 1 + 1 + 4);
}

TEST(Loader, ShortCodeSectionsAreNotRun) {
  // A print of "" with a line end: 4 bytes of code are not run, 5 bytes are.
  EXPECT_EQ(run_program(".code\n.byte 0, 2, 11, 1\n").out, "");
  EXPECT_EQ(run_program(".code\n.byte 0, 2, 11, 1, 34\n").out, "\r\n");
  // An image with a data section and no code section is not an error: no output and exit code 0.
  auto only_data = run_program(".data\n");
  EXPECT_EQ(only_data.out, "");
  EXPECT_EQ(only_data.exit_code, 0);
}

// Each malformed image must end with exit code 1, no output, and a report that holds both the
// general "Corrupt program image" and the case's own phrase. 202 empty resources are one more than
// the 201 allowed.
TEST(Loader, CorruptImagesEndWithAClearMessage) {
  std::string many;
  for (int i = 0; i < 202; ++i) many += ".resource\n";
  struct Case {
    const char* name;
    std::string source;
    const char* message;
  } cases[] = {
      {"too many resources", many + ".code\n", "more than 201 resource blocks"},
      {"ends before a length", ".byte 10\n", "ends inside the length of a skip block"},
      {"skip runs past the end", ".byte 10\n.i32 40\n", "skip block runs past the end"},
      {"resource runs past", ".byte 18\n.i32 9, 1\n", "resource block runs past the end"},
      {"ends after a resource", ".resource 1\n", "ends after a resource block"},
      {"data length below 4", ".data length=3\n.byte 0, 0, 0, 0, 0\n", "length is below 4"},
      {"data runs past the end", ".data length=400\n.byte 34, 34\n", "data section runs past"},
      {"empty image", "", "the image is empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = run_image_bytes(bytes_of(c.source));
    EXPECT_EQ(run.exit_code, 1);
    EXPECT_NE(run.err.find("Corrupt program image"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_EQ(run.out, "");
  }
}

TEST(Loader, AppendedImageIsReadFromTheFileTail) {
  const std::string path = ::testing::TempDir() + "tailrun_loader_tail.bin";
  auto write = [&](const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  };
  // The file's last four bytes count the image bytes just before them: a count of 2 selects {9,
  // 8}, and everything before that belongs to the runtime.
  write({'M', 'Z', 1, 2, 3, 9, 8, 2, 0, 0, 0});  // runtime bytes, image {9, 8}, trailer 2
  EXPECT_EQ(read_appended_image(path), (std::vector<uint8_t>{9, 8}));
  write({'M', 'Z', 0, 0, 0, 0});
  EXPECT_FALSE(read_appended_image(path).has_value()) << "a zero trailer means no program";
  // A count of 50 in a 6-byte file is refused with an error, not read as far as the file goes.
  write({'M', 'Z', 50, 0, 0, 0});
  try {
    read_appended_image(path);
    ADD_FAILURE() << "a trailer longer than the file must be refused";
  } catch (const RuntimeError& e) {
    EXPECT_NE(std::string(e.what()).find("trailer is longer than the file"), std::string::npos);
  }
  std::remove(path.c_str());
}

// A read that needs more bytes than remain fails and leaves the target unchanged. Reading 2 bytes
// from position 1 gives 0x0302, the first byte being the low one. A position before the start
// counts as being at the end.
TEST(CodeStream, ReadsPastTheEndDeliverNothing) {
  CodeStream c({1, 2, 3});
  int32_t wide = 77;
  EXPECT_FALSE(c.read(wide));
  EXPECT_EQ(wide, 77);
  c.set_position(1);
  int16_t half = 0;
  EXPECT_TRUE(c.read(half));
  EXPECT_EQ(half, 0x0302);
  uint8_t byte = 5;
  EXPECT_FALSE(c.read(byte));
  EXPECT_EQ(byte, 5);
  c.set_position(-8);
  EXPECT_FALSE(c.read(byte)) << "a position before the start reads nothing";
  EXPECT_TRUE(c.at_end()) << "and leaves the reader at the end, so loops over tokens stop";
}

// The bytes 99, 200, 0 and 250 are passed over without output, and end stops the run before the
// second print.
TEST(Executor, RunsUntilTheEndTagAndSkipsUnknownTags) {
  auto run = run_program(R"(
.code
    .byte 99, 200, 0, 250
    print "a"
    end
    print "b"
)");
  EXPECT_EQ(run.out, "a\r\n");
  EXPECT_EQ(run.exit_code, 0);
}

TEST(Executor, TheLastByteOfTheStreamIsNotRun) {
  // A print whose text runs past the end prints what could be read: nothing,
  // then its line end.
  EXPECT_EQ(run_program(".code\nprint \"x\"\n.byte 0, 2, 2, 0, 9, 0, 65\n").out, "x\r\n\r\n");
  // The trailing 0 is the stream's last byte and is never run, so only "1" and its line end
  // appear.
  EXPECT_EQ(run_program(".code\nprint 1\n.byte 0\n").out, "1\r\n");
}

// All 256 byte values are looked up in the statement tables and the builtin table. Every row found
// must carry a function.
TEST(Executor, EveryStatementAndFunctionRowHasAnAction) {
  // A row without one would stop the program with "Not implemented yet".
  for (int code = 0; code < 256; ++code) {
    const auto byte = static_cast<uint8_t>(code);
    if (const StatementInfo* row = find_tag_statement(byte)) {
      EXPECT_NE(row->fn, nullptr) << "statement " << row->mnemonic;
    }
    if (const StatementInfo* row = find_general_statement(byte)) {
      EXPECT_NE(row->fn, nullptr) << "statement " << row->mnemonic;
    }
    if (const BuiltinInfo* row = find_builtin(byte)) {
      EXPECT_NE(row->fn, nullptr) << "function " << row->name;
    }
  }
}

// terminate stops at once with exit code 0, so "y" is never printed.
TEST(Startup, TerminateEndsWithExitCodeZeroAtOnce) {
  auto run = run_program(".code\nprint \"x\"\nterminate\nprint \"y\"\n");
  EXPECT_EQ(run.out, "x\r\n");
  EXPECT_EQ(run.exit_code, 0);
}

// The program path stays at index 0, before the arguments. Startup also sets '.' as the decimal
// separator and marks the printer closed.
TEST(Startup, CommandLineHoldsThePathAndTheArguments) {
  Runtime rt;
  start_runtime(rt, {"C:\\app.exe", "one", "two"});
  ASSERT_EQ(rt.command_line.size(), 3u);
  EXPECT_EQ(rt.command_line[2], "two");
  EXPECT_EQ(rt.format.decimal_separator, '.');
  EXPECT_TRUE(rt.printer_closed);
}

}  // namespace
}  // namespace tailrun
