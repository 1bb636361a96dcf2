// Procedure frames: the call depth, the return stack, the parameter slots of
// every frame, the local frames and the function-result registers; and the
// call protocol that routine calls, function operands and platform re-entry
// all follow.
#pragma once

#include <cstdint>
#include <string>

#include "exec/frame_stores.hpp"
#include "image/runtime.hpp"

namespace tailrun {

// Makes sure a local frame exists for every call depth from 1 to the current one.
void ensure_local_frames(Runtime& rt);

// The local variables of the running routine.
VarStores& make_current_locals(Runtime& rt);
inline VarStores& current_locals(Runtime& rt) {
  const int32_t depth = rt.frames.call_depth < 1 ? 1 : rt.frames.call_depth;
  auto& locals = rt.frames.locals;
  if (static_cast<int64_t>(locals.size()) >= depth) return *locals[static_cast<size_t>(depth - 1)];
  return make_current_locals(rt);  // a depth reached for the first time
}

// Slot access for frame `frame` (1-based), slot `k` (0 to 10); frame 1 while
// the main program runs.
inline size_t slot_index(int32_t frame, int k) {
  return static_cast<size_t>(int64_t{frame < 1 ? 0 : frame - 1} * kSlotsPerFrame + k);
}
inline double read_number_slot(const Runtime& rt, int32_t frame, int k) {
  const size_t i = slot_index(frame, k);
  return i < rt.frames.numbers.size() ? rt.frames.numbers[i] : 0.0;
}
void write_number_slot_growing(Runtime& rt, int32_t frame, int k, double v);
inline void write_number_slot(Runtime& rt, int32_t frame, int k, double v) {
  const size_t i = slot_index(frame, k);
  if (static_cast<unsigned>(k) < kSlotsPerFrame && i < rt.frames.numbers.size()) [[likely]]
    rt.frames.numbers[i] = v;
  else
    write_number_slot_growing(rt, frame, k, v);
}
const std::string& read_string_slot(const Runtime& rt, int32_t frame, int k);
void write_string_slot(Runtime& rt, int32_t frame, int k, std::string v);
// The reference slot of the running frame (frame 1 while no routine runs).
RefSlot read_ref_slot(const Runtime& rt, int32_t frame, int k);
void write_ref_slot(Runtime& rt, int32_t frame, int k, RefSlot slot);

// Reads `count` arguments from the code stream into the slots of the next frame.
void write_arguments(Runtime& rt, int count);

// Reads the items of a variable-argument call, up to their end byte 11, into
// the variable-argument arrays.
void read_variable_arguments(Runtime& rt);

// The call protocol: remembers the position, enters the frame (the slot stores
// grow to hold the frame after it), runs the routine whose entry is `entry`,
// and sets the position back.
void call_routine(Runtime& rt, int64_t entry);

// After a call: a ContinuationMarker runs the block that follows it.
void continuation_check(Runtime& rt);

// Leaving a frame at a routine end; never below the main program.
void leave_frame(Runtime& rt);

}  // namespace tailrun
