// Stream transfers on memory streams: the bytes of every WidthCode, reads
// that run out, texts padded to their byte count, and lines around the
// 255-byte pieces that line reading works in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/streams/stream_transfer.hpp"
#include "services/string_list.hpp"

namespace tailrun {
namespace {

std::vector<uint8_t> bytes_of(MemoryStreamObject& m) {
  return std::vector<uint8_t>(m.data(), m.data() + m.size());
}

// Fills the stream with the bytes and places it at their start.
void hold(MemoryStreamObject& m, const std::vector<uint8_t>& bytes) {
  m.write(bytes.data(), static_cast<int64_t>(bytes.size()));
  m.set_position(0);
}

TEST(Streams, NumbersAreWrittenWithTheBytesOfTheirWidthCode) {
  struct Case {
    double value;
    int32_t code;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {300, 1, {0x2C}},
      {-1, 3, {0xFF, 0xFF}},
      {-2, 2, {0xFE, 0xFF}},
      {70000, 4, {0x70, 0x11, 0x01, 0x00}},
      {-1.9, 5, {0xFF, 0xFF, 0xFF, 0xFF}},
      {1.5, 6, {0x00, 0x00, 0xC0, 0x3F}},
      {2.5, 8, {0, 0, 0, 0, 0, 0, 0x04, 0x40}},
      {2.5, 7, {0, 0, 0, 0, 0, 0, 0x04}},
      {2.5, 10, {0, 0, 0, 0, 0, 0, 0x04, 0x40, 0, 0}},  // zeros after the 8 bytes
      {2.5, 0, {}},
      {2.5, -4, {}},
  };
  for (const Case& c : cases) {
    MemoryStreamObject m;
    write_number(m, c.value, c.code);
    EXPECT_EQ(m.size() == 0 ? std::vector<uint8_t>{} : bytes_of(m), c.bytes)
        << c.value << " as " << c.code;
  }
}

TEST(Streams, NumbersAreReadByTheAbsoluteWidthCode) {
  struct Case {
    std::vector<uint8_t> bytes;
    double code;
    double value;
    int64_t position;  // after the read
  };
  const Case cases[] = {
      {{0xFF, 0xFF}, 2, -1, 2},
      {{0xFF, 0xFF}, 3, 65535, 2},
      {{0x70, 0x11, 0x01, 0x00}, -4, 70000, 4},
      {{0x00, 0x00, 0xC0, 0x3F}, 6, 1.5, 4},
      {{0x01, 0x02}, 4, 513, 2},              // a short read: zeros for the missing bytes
      {{}, 8, 0, 0},                          // nothing there
      {{0, 0, 0, 0, 0, 0, 0x04}, 7, 2.5, 7},  // 7 bytes over the double of 7
      {{0, 0, 0, 0, 0, 0, 0x04, 0x40, 9, 9}, 10, 2.5, 10},  // 10 read, 8 kept
  };
  for (const Case& c : cases) {
    MemoryStreamObject m;
    hold(m, c.bytes);
    EXPECT_EQ(read_number(m, c.code), c.value) << "code " << c.code;
    EXPECT_EQ(m.position(), c.position) << "code " << c.code;
  }
  // A short read after a full one: nothing of the earlier read is left over.
  MemoryStreamObject m;
  hold(m, {0xFF, 0xFF, 0xFF, 0xFF, 0x01});
  EXPECT_EQ(read_number(m, 4), -1);
  EXPECT_EQ(read_number(m, 4), 1);
}

TEST(Streams, TextsArePaddedToTheirByteCount) {
  MemoryStreamObject m;
  write_text(m, "abc", 5);
  write_text(m, "abc", 2);
  write_text(m, "abc", 0);
  write_text(m, "abc", -3);
  EXPECT_EQ(bytes_of(m), (std::vector<uint8_t>{'a', 'b', 'c', 0, 0, 'a', 'b'}));
  m.set_position(5);
  EXPECT_EQ(read_text(m, 4), "ab  ");  // spaces where the stream ended
  EXPECT_EQ(read_text(m, 0), "");
}

TEST(Streams, LinesEndAtLineFeedsWhereverThePiecesOfReadingFall) {
  const int lengths[] = {0, 1, 253, 254, 255, 256, 508, 509, 510, 600};
  for (int n : lengths) {
    MemoryStreamObject m;
    write_line(m, std::string(static_cast<size_t>(n), 'x'));
    write_line(m, "");
    write_text(m, "end", 3);
    m.set_position(0);
    EXPECT_EQ(read_line(m), std::string(static_cast<size_t>(n), 'x')) << n;
    EXPECT_EQ(read_line(m), "") << n;
    EXPECT_EQ(read_line(m), "end") << n;
    EXPECT_EQ(read_line(m), "") << n;
    EXPECT_EQ(line_count(m), 2) << n;
    EXPECT_EQ(m.position(), m.size()) << n;
  }
  // A lone CR inside a line stays; only the one before the line feed goes.
  MemoryStreamObject m;
  write_text(m, "a\rb\r\n", 5);
  m.set_position(0);
  EXPECT_EQ(read_line(m), "a\rb");
}

TEST(Streams, CopiesTakeTheWholeSourceForCountZero) {
  MemoryStreamObject from;
  hold(from, {1, 2, 3});
  from.set_position(2);
  MemoryStreamObject to;
  copy_stream(to, from, 0);
  EXPECT_EQ(bytes_of(to), (std::vector<uint8_t>{1, 2, 3}));
  from.set_position(1);
  copy_stream(to, from, 2);
  EXPECT_EQ(to.size(), 5);
  from.set_position(2);
  EXPECT_THROW(copy_stream(to, from, 2), RuntimeError);  // one byte left
}

TEST(StringLists, SplitAndJoinAsTheMembersDo) {
  struct Case {
    const char* text;
    const char* separator;
    int pieces;
    const char* joined;  // every item joined with '|'
  };
  const Case cases[] = {
      {"a,,b,", ",", 3, "a||b"}, {"a", ",", 1, "a"},      {",", ",", 1, ""},
      {"a::b", "::", 2, "a|b"},  {"abc", "", 0, nullptr},
  };
  for (const Case& c : cases) {
    StringListObject list;
    EXPECT_EQ(split_into(list, c.text, c.separator), c.pieces) << c.text;
    if (c.joined != nullptr) {
      EXPECT_EQ(join_items(list, 0, 99, "|"), c.joined) << c.text;
    }
  }
  StringListObject empty;
  EXPECT_THROW(join_items(empty, 0, 5, "-"), RuntimeError);
}

}  // namespace
}  // namespace tailrun
