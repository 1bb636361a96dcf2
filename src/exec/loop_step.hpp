// The step of the counted loop, shared by the plain reading and the decoded
// form. Loop records live on the ForStack, 20 bytes each: scope, VarType,
// i16 index, limit (double), step (double).
#pragma once

#include <cstring>

#include "exec/statement_cache.hpp"
#include "runtime/runtime.hpp"

namespace tailrun {

constexpr size_t kLoopRecord = 20;

inline void pop_loop_record(Runtime& rt) {
  rt.for_top = rt.for_top >= kLoopRecord ? rt.for_top - kLoopRecord : 0;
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

// Steps the innermost loop's variable: true when the body runs again, else
// the record is popped. What the top record says of a global long or dword
// variable, the commonest, is remembered in `cache` (exec/loops.cpp).
bool repeat_loop_remembering(Runtime& rt, LoopStepCache& cache);

// Starts the loop of a decoded `for`: false when its body is skipped.
bool begin_decoded_loop(Runtime& rt, const DecodedStatement& d);

// Whether `cache` remembers the top record: the record it stepped last is
// still the top one while nothing was pushed since and the top is where it was.
inline bool remembers_top_loop(const Runtime& rt, const LoopStepCache& cache) {
  return cache.store != nullptr && cache.top == rt.for_top && cache.pushes == rt.for_pushes;
}

// The loop step of a decoded `next`.
inline bool repeat_remembered_loop(Runtime& rt, LoopStepCache& cache) {
  if (remembers_top_loop(rt, cache)) [[likely]]
    return step_remembered_loop(rt, cache);
  return repeat_loop_remembering(rt, cache);
}

}  // namespace tailrun
