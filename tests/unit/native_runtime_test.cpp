// The pieces under the library calls: the runtime lock, guarded raw memory
// and the library cache.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>

#include "base/error.hpp"
#include "native/library_cache.hpp"
#include "native/raw_memory.hpp"
#include "native/runtime_lock.hpp"

namespace tailrun {
namespace {

TEST(RuntimeLock, KeepsTwoThreadsApart) {
  RuntimeLock lock;
  int counter = 0;  // only the lock guards it
  auto work = [&] {
    for (int i = 0; i < 20000; ++i) {
      lock.acquire();
      // Taking the lock a second time on the thread that already holds it must not block; this
      // stands for a callback re-entering the runtime during a library call.
      lock.acquire();  // a callback on the thread that holds it
      counter = counter + 1;
      lock.release();
      lock.release();
    }
  };
  std::thread a(work), b(work);
  a.join();
  b.join();
  // The counter is a plain read and write, so increments go missing unless the lock both shuts out
  // the other thread and lets its holder re-enter; only 2 × 20000 = 40000 shows that both hold.
  EXPECT_EQ(counter, 40000);
}

TEST(RuntimeLock, ReleaseAllGivesUpEveryLevelUntilReacquired) {
  RuntimeLock lock;
  lock.acquire();
  lock.acquire();
  lock.acquire();
  // release_all gives up all three levels at once and returns how many there were, so another
  // thread can take the lock while this one keeps the count.
  const int depth = lock.release_all();
  EXPECT_EQ(depth, 3);
  bool other_ran = false;
  std::thread other([&] {
    lock.acquire();  // would wait for ever if a level were still held
    other_ran = true;
    EXPECT_EQ(lock.release_all(), 1);
  });
  other.join();
  EXPECT_TRUE(other_ran);
  // reacquire(depth) puts back all three levels, so the two releases below leave one, which
  // release_all reports as 1, and a further call as 0.
  lock.reacquire(depth);
  // A thread that holds no level gets 0 from release_all, and the main thread's levels stay in
  // place.
  std::thread stranger([&] { EXPECT_EQ(lock.release_all(), 0); });  // holds nothing
  stranger.join();
  lock.release();
  lock.release();
  EXPECT_EQ(lock.release_all(), 1);
  EXPECT_EQ(lock.release_all(), 0);
}

// The message of the error `f` raises, or "" when it raises none.
template <typename F>
std::string error_of(F f) {
  // Only RuntimeError is caught; any other exception passes through to the test.
  try {
    f();
  } catch (const RuntimeError& e) {
    return e.what();
  }
  return "";
}

// Each case runs one raw-memory operation on a refused address (0, 4, 8 or 16). The message must
// start with the access-violation prefix and name the direction and the address in eight hex
// digits, e.g. 16 as 00000010. The lambdas capture nothing, so they convert to plain function
// pointers and receive the buffer's address as an argument.
TEST(RawMemory, RefusedAccessesBecomeErrorsWithTheirAddresses) {
  char buffer[8] = "abc";
  const int32_t at = address_of(buffer);
  struct Case {
    std::string (*run)(int32_t at);
    const char* expected;
  };
  const Case cases[] = {
      {[](int32_t a) { return error_of([&] { copy_memory(0, a, 4); }); },
       "Write of address 00000000"},
      {[](int32_t a) { return error_of([&] { copy_memory(a, 16, 4); }); },
       "Read of address 00000010"},
      {[](int32_t) { return error_of([] { fill_memory(8, 1, 1); }); }, "Write of address 00000008"},
      {[](int32_t a) { return error_of([&] { memory_equal(a, 0, 1); }); },
       "Read of address 00000000"},
      {[](int32_t) { return error_of([] { text_at(4); }); }, "Read of address 00000004"},
  };
  for (const Case& c : cases) {
    const std::string message = c.run(at);
    EXPECT_EQ(message.rfind("Access violation at address ", 0), 0u) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
  // copy_memory(a, 16, 4) writes into buffer from address 16; the failed read must leave buffer
  // unchanged.
  EXPECT_STREQ(buffer, "abc");  // nothing was copied over it
}

TEST(RawMemory, CopiesOverlapAsThroughABuffer) {
  char bytes[] = "123456";
  // Destination first: "123" moves one place right and gives "112356", not "111156". The next copy
  // moves "2356" two places left and gives "235656".
  copy_memory(address_of(bytes + 1), address_of(bytes), 3);
  EXPECT_STREQ(bytes, "112356");
  copy_memory(address_of(bytes), address_of(bytes + 2), 4);
  EXPECT_STREQ(bytes, "235656");
  fill_memory(address_of(bytes), 'x', 2);
  EXPECT_STREQ(bytes, "xx5656");
  EXPECT_TRUE(memory_equal(address_of(bytes + 2), address_of(bytes + 4), 2));
  EXPECT_FALSE(memory_equal(address_of(bytes + 1), address_of(bytes + 2), 2));
  // A negative count compares nothing and counts as equal, even at address 0; text_at(0) reads as
  // "".
  EXPECT_TRUE(memory_equal(0, 0, -1));
  EXPECT_EQ(text_at(address_of(bytes + 3)), "656");
  EXPECT_EQ(text_at(0), "");
}

TEST(RawMemory, GuardsNest) {
  struct Nested {
    int32_t address = 12;
    bool inner_faulted = false;
    os::Fault inner;
  } nested;
  os::Fault outer;
  // The inner guarded run faults writing address 12 and returns false; the outer run sees no fault
  // and returns true, and inner records the address and that it was a write.
  const bool returned = os::run_guarded(
      [](void* p) {
        auto* n = static_cast<Nested*>(p);
        n->inner_faulted = !os::run_guarded(
            [](void* a) { std::memset(pointer_at(*static_cast<int32_t*>(a)), 1, 1); }, &n->address,
            n->inner);
      },
      &nested, outer);
  EXPECT_TRUE(returned);
  EXPECT_TRUE(nested.inner_faulted);
  EXPECT_EQ(nested.inner.data_address, 12u);
  EXPECT_TRUE(nested.inner.write);
}

TEST(LibraryCache, CachesFailedLoadsAndComparesNamesWithoutCase) {
#if defined(_WIN32)
  const std::string system = "kernel32.dll";
  const char* const function = "GetTickCount";
#else
  const std::string system = "libc.so.6";
  const char* const function = "abs";
#endif
  LibraryCache cache;
  // A failed open returns null but still leaves an entry with no handle, and that entry is found
  // under a different letter case.
  EXPECT_EQ(cache.open("NO-SUCH-LIBRARY", "no-such-library"), nullptr);
  ASSERT_NE(cache.find("no-such-LIBRARY"), nullptr);  // cached, with no handle
  EXPECT_EQ(cache.find("no-such-library")->handle, nullptr);
  os::LibraryHandle handle = cache.open(upper_case(system), system);
  ASSERT_NE(handle, nullptr);
  // Once the name is cached, the same handle comes back and the second argument, which names no
  // loadable file, is not used.
  EXPECT_EQ(cache.open(system, "loaded only the first time"), handle);
  EXPECT_NE(os::find_function(handle, function), nullptr);
  cache.forget(system);
  EXPECT_EQ(cache.find(upper_case(system)), nullptr);
  cache.forget(system);  // not cached: nothing happens
  EXPECT_NE(cache.find("NO-SUCH-LIBRARY"), nullptr);
  // release_all empties the whole cache, including the entry for the failed load.
  cache.release_all();
  EXPECT_EQ(cache.find("NO-SUCH-LIBRARY"), nullptr);
}

}  // namespace
}  // namespace tailrun
