// Standard input through one buffer: lines, bytes, the end and failures.
#include "os/input_buffer.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <deque>

#include "base/error.hpp"

namespace tailrun::os {
namespace {

// Delivers the chunks one read at a time, then the end; "!" fails with error 5.
InputBuffer::RawRead reads(std::deque<std::string> chunks) {
  // The queue sits behind a shared_ptr so every copy of the returned lambda keeps using one state
  // across calls; an empty queue returns 0, which is the end of input.
  auto state = std::make_shared<std::deque<std::string>>(std::move(chunks));
  return [state](char* out, size_t capacity, int& error) -> int64_t {
    if (state->empty()) return 0;
    std::string& next = state->front();
    if (next == "!") {
      state->pop_front();
      error = 5;
      return -1;
    }
    // A chunk longer than the capacity is handed out over several reads, with the rest left at the
    // front, so one read never mixes two chunks.
    const size_t n = std::min(capacity, next.size());
    std::memcpy(out, next.data(), n);
    next.erase(0, n);
    if (next.empty()) state->pop_front();
    return static_cast<int64_t>(n);
  };
}

// Lines are split across reads ("tw" + "o"), so read_line must join them. Only the "\r" right
// before "\n" is dropped, so "ee\r\r\n" gives "three\r". The lone "\n" gives an empty line, and
// "last" still comes back without a line feed.
TEST(InputBuffer, LinesEndAtLineFeedsWithOrWithoutReturns) {
  InputBuffer input(reads({"one\r\ntw", "o\nthr", "ee\r\r\n", "\nlast"}));
  std::string line;
  const std::vector<std::string> expected = {"one", "two", "three\r", "", "last"};
  for (const std::string& e : expected) {
    ASSERT_TRUE(input.read_line(line));
    EXPECT_EQ(line, e);
  }
  // At the end read_line returns false and leaves the line empty.
  EXPECT_FALSE(input.read_line(line));
  EXPECT_EQ(line, "");
}

// The first read brings the line and "AB\0CD" together. A request of 10 returns only the two bytes
// still buffered, "CD", without reading more. Only the next request reads "EFGH"; it takes 2 of
// them and keeps "GH" for later.
TEST(InputBuffer, BytesComeFromTheBufferFirstThenFromOneRead) {
  InputBuffer input(reads({std::string("line\nAB\0CD", 10), "EFGH"}));
  std::string line;
  ASSERT_TRUE(input.read_line(line));
  EXPECT_EQ(input.read_bytes(3), std::string("AB\0", 3));
  EXPECT_EQ(input.read_bytes(10), "CD");
  EXPECT_EQ(input.read_bytes(2), "EF");
  EXPECT_EQ(input.read_bytes(0), "");
  EXPECT_EQ(input.read_bytes(10), "GH");
  EXPECT_EQ(input.read_bytes(10), "");
}

// The same failing read becomes a RuntimeError carrying the error number in read_line, even after
// a partial "par", but an empty optional in read_bytes.
TEST(InputBuffer, FailingReads) {
  InputBuffer lines(reads({"par", "!"}));
  std::string line;
  try {
    lines.read_line(line);
    ADD_FAILURE() << "no error";
  } catch (const RuntimeError& e) {
    EXPECT_STREQ(e.what(), "I/O error 5");
  }
  InputBuffer bytes(reads({"!"}));
  EXPECT_FALSE(bytes.read_bytes(4).has_value());
}

}  // namespace
}  // namespace tailrun::os
