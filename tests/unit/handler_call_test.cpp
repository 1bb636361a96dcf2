// Handler calls from the platform (events, hooks, notifications): an event
// can arrive while the program is preparing a call, so the slots a handler
// call writes are given back afterwards; and a handler's error leaves the
// runtime where the event found it.
#include <gtest/gtest.h>

#include <string>

#include "asm/assembler.hpp"
#include "calls/frames.hpp"
#include "events/dispatch.hpp"
#include "runtime/startup.hpp"

namespace tailrun {
namespace {

// The routine after the first jump of each program starts at position 11.
constexpr int32_t kFirstRoutine = 11;

void load(Runtime& rt, const std::string& source) {
  start_runtime(rt, {"program.exe"});
  ASSERT_TRUE(load_image(rt, tailasm::assemble(source)));
}

TEST(HandlerCall, GivesBackTheSlotsOfAPendingCall) {
  Runtime rt;
  load(rt, R"(.code
    jump start
routine handler
    param.long[0] = param.long[0] * 10
    param.long[1] = 8
    endroutine
start:
    end
)");
  const int32_t pending = rt.frames.call_depth + 1;
  // Arguments of a call the program is still preparing.
  for (int k = 0; k < 3; ++k) write_number_slot(rt, pending, k, 100 + k);
  {
    HandlerCall call(rt, kFirstRoutine);
    call.number(0, 4);
    call.number(1, 5);
    ASSERT_TRUE(call.run());
    EXPECT_EQ(call.number_after(0), 40);  // what the handler left for the caller
    EXPECT_EQ(call.number_after(1), 8);
  }
  for (int k = 0; k < 3; ++k) EXPECT_EQ(read_number_slot(rt, pending, k), 100 + k) << k;
}

TEST(HandlerCall, AnErrorLeavesPositionDepthAndReturnsAsTheEventFoundThem) {
  Runtime rt;
  load(rt, R"(.code
    jump start
routine handler
    call inner()
    endroutine
routine inner
    long[1] = 1 / param.long[3]
    endroutine
start:
    end
)");
  const int64_t position = rt.code.position();
  const int64_t statement = rt.statement_start;
  const int32_t depth = rt.frames.call_depth;
  const size_t returns = rt.frames.return_stack.size();
  HandlerCall call(rt, kFirstRoutine);
  EXPECT_FALSE(call.run());  // division by zero two calls deep
  EXPECT_EQ(rt.code.position(), position);
  EXPECT_EQ(rt.statement_start, statement);
  EXPECT_EQ(rt.frames.call_depth, depth);
  EXPECT_EQ(rt.frames.return_stack.size(), returns);
}

}  // namespace
}  // namespace tailrun
