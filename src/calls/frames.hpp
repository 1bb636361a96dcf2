// Procedure frames: the call depth, the return stack, the parameter slots of
// every frame, the local frames and the function-result registers; and the
// call protocol that routine calls, function operands and platform re-entry
// all follow.
#pragma once

#include <cstdint>
#include <string>

#include "calls/call_state.hpp"
#include "calls/frame_stores.hpp"

namespace tailrun {

// Makes sure a local frame exists for every call depth from 1 to the current one.
void ensure_local_frames(CallState& cs);

// The local variables of the running routine. The frame of the depth last
// asked for is remembered: frames never move or go away once made.
VarStores& make_current_locals(CallState& cs);
inline VarStores& current_locals(CallState& cs) {
  Frames& f = cs.frames;
  if (f.remembered_depth == f.call_depth) [[likely]]
    return *f.remembered_locals;
  return make_current_locals(cs);
}

// Slot access for frame `frame` (1-based), slot `k` (0 to 10); frame 1 while
// the main program runs.
inline size_t slot_index(int32_t frame, int k) {
  // Unsigned arithmetic wraps as the signed sum cast to size_t would.
  return static_cast<size_t>(frame < 1 ? 0 : frame - 1) * kSlotsPerFrame + static_cast<size_t>(k);
}
// Enters or leaves frames: the running frame becomes frame `depth` (frame 1
// while the main program runs).
inline void set_call_depth(Frames& f, int32_t depth) {
  f.call_depth = depth;
  f.own_slots = slot_index(depth, 0);
  f.next_slots = slot_index(depth + 1, 0);
}
// A call entering the next frame: the depth is never negative, so the frame
// entered is at least frame 1 and the slot positions need no clamping.
inline void enter_next_frame(Frames& f) {
  f.own_slots = f.next_slots;
  f.call_depth += 1;
  f.next_slots = static_cast<size_t>(f.call_depth) * kSlotsPerFrame;
}
inline double read_number_slot(const CallState& cs, int32_t frame, int k) {
  const size_t i = slot_index(frame, k);
  return i < cs.frames.numbers.size() ? cs.frames.numbers[i] : 0.0;
}
// Slot k (below kSlotsPerFrame) of the running frame: the slot stores always
// hold the running frame's slots and the next one's (call_routine grows them
// before it enters a frame), so it is read without a bounds test.
inline double read_own_number_slot(const CallState& cs, int k) {
  return cs.frames.numbers[cs.frames.own_slots + static_cast<size_t>(k)];
}
// Slot k (below kSlotsPerFrame) of the frame a call is about to enter, `next`
// being where that frame's slots started (Frames::next_slots) when the call
// began: the slot stores held them then, and they never shrink.
inline void write_next_frame_slot(CallState& cs, size_t next, int k, double v) {
  cs.frames.numbers[next + static_cast<size_t>(k)] = v;
}
void write_number_slot_growing(CallState& cs, int32_t frame, int k, double v);
inline void write_number_slot(CallState& cs, int32_t frame, int k, double v) {
  const size_t i = slot_index(frame, k);
  if (static_cast<unsigned>(k) < kSlotsPerFrame && i < cs.frames.numbers.size()) [[likely]]
    cs.frames.numbers[i] = v;
  else
    write_number_slot_growing(cs, frame, k, v);
}
const std::string& read_string_slot(const CallState& cs, int32_t frame, int k);
void write_string_slot(CallState& cs, int32_t frame, int k, std::string v);
// The reference slot of the running frame (frame 1 while no routine runs).
RefSlot read_ref_slot(const CallState& cs, int32_t frame, int k);
void write_ref_slot(CallState& cs, int32_t frame, int k, RefSlot slot);

// The call protocol: remembers the position, enters the frame (the slot stores
// grow to hold the frame after it), runs the routine whose entry is `entry`
// through the state's executor entry, and sets the position back.
// Grows the slot stores when frame `call_depth + 1` lacks room.
void grow_slots_for_next_frame(Frames& f);
// Always inline: a call that is a frame of its own deepens every recursion,
// and returns through deep recursions are predicted worse.
[[gnu::always_inline]] inline void call_routine(CallState& cs, int64_t entry) {
  CodeStream& c = cs.code;
  Frames& f = cs.frames;
  const int64_t back = c.position();
  const int64_t calling_statement = cs.statement_start;
  f.return_stack.push_back(static_cast<int32_t>(back));
  enter_next_frame(f);
  // The depth is bounded by the nesting limit, so the sum cannot overflow.
  if (static_cast<size_t>(f.call_depth) + 1 > f.slot_frames) [[unlikely]]
    grow_slots_for_next_frame(f);
  c.set_position(entry + 4);
  cs.run_body(cs);
  c.set_position(back);
  cs.statement_start = calling_statement;  // errors after the call name the caller's statement
}

// After a call: a ContinuationMarker runs the block that follows it.
void continuation_check(CallState& cs);

// Leaving a frame at a routine end; never below the main program. The frame
// left becomes the next frame of the one returned to.
inline void leave_frame(CallState& cs) {
  Frames& f = cs.frames;
  if (f.call_depth <= 0) return;
  f.next_slots = f.own_slots;
  f.call_depth -= 1;
  f.own_slots = slot_index(f.call_depth, 0);
  if (!f.return_stack.empty()) f.return_stack.pop_back();
}

}  // namespace tailrun
