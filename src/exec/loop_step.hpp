// The step of the counted loop, shared by the plain reading and the decoded
// form. Loop records live on the ForStack, 20 bytes each: scope, VarType,
// i16 index, limit (double), step (double).
#pragma once

#include <cstring>

#include "base/numeric.hpp"
#include "exec/statement_cache.hpp"
#include "runtime/runtime.hpp"

namespace tailrun {

constexpr size_t kLoopRecord = 20;

// Every variable kind but the commonest (exec/loops.cpp).
bool repeat_other_loop(Runtime& rt);

inline void pop_loop_record(Runtime& rt) {
  rt.for_top = rt.for_top >= kLoopRecord ? rt.for_top - kLoopRecord : 0;
}

// Steps the innermost loop's variable: true when the body runs again, else
// the record is popped. A global long or dword, the commonest, is stepped
// here without conversions.
inline bool repeat_loop(Runtime& rt) {
  if (rt.for_top < kLoopRecord) [[unlikely]]
    return false;  // no loop is running
  const uint8_t* record = rt.for_stack.data() + (rt.for_top - kLoopRecord);
  uint16_t scope_and_type;
  int16_t index;
  std::memcpy(&scope_and_type, record, 2);
  std::memcpy(&index, record + 2, 2);
  if ((scope_and_type != 0x0301 && scope_and_type != 0x0501) || index < 0)
    return repeat_other_loop(rt);
  double limit, step;
  std::memcpy(&limit, record + 4, 8);
  std::memcpy(&step, record + 12, 8);
  TypedStore& store = rt.stores.globals.numeric_store(static_cast<VarType>(scope_and_type >> 8));
  const size_t pos = static_cast<size_t>(index) * 4;
  const int32_t value = static_cast<int32_t>(static_cast<uint32_t>(store.load_at<int32_t>(pos)) +
                                             static_cast<uint32_t>(trunc32(step)));
  store.store_at(pos, value);
  if (step > 0 ? value <= limit : step < 0 && value >= limit) return true;
  pop_loop_record(rt);
  return false;
}

// The step through what `cache` remembers of the top record.
inline bool step_remembered_loop(Runtime& rt, const LoopStepCache& cache) {
  int32_t value;
  if (uint8_t* bytes = cache.store->bytes_of<int32_t>(cache.pos)) [[likely]] {
    std::memcpy(&value, bytes, 4);
    value = static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(cache.step));
    std::memcpy(bytes, &value, 4);
  } else {
    value = static_cast<int32_t>(static_cast<uint32_t>(cache.store->load_at<int32_t>(cache.pos)) +
                                 static_cast<uint32_t>(cache.step));
    cache.store->store_at(cache.pos, value);
  }
  if (cache.direction > 0 ? value <= cache.limit : cache.direction < 0 && value >= cache.limit)
    return true;
  pop_loop_record(rt);
  return false;
}

// repeat_loop, remembering in `cache` what the top record says of a global
// long or dword variable (exec/loops.cpp).
bool repeat_loop_remembering(Runtime& rt, LoopStepCache& cache);

// repeat_loop for a decoded loop step: the record it stepped last is still
// the top one while nothing was pushed since and the top is where it was.
inline bool repeat_remembered_loop(Runtime& rt, LoopStepCache& cache) {
  if (cache.store != nullptr && cache.top == rt.for_top && cache.pushes == rt.for_pushes) [[likely]]
    return step_remembered_loop(rt, cache);
  return repeat_loop_remembering(rt, cache);
}

}  // namespace tailrun
