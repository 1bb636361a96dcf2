/*
 * Implements the out-of-line half of the frame stores: growing the slot stores, making a local
 * variable set per call depth, bounds-checked slot reads and writes, and the check after a call.
 * Every slot position goes through slot_index, so a frame below 1 addresses frame 1, as the main
 * program does. Number and reference writes past the stores extend them, while string slots
 * outside the store raise the list-index error.
 */
#include "calls/frames.hpp"

#include <algorithm>
#include <cstring>

#include "base/error.hpp"
#include "calls/call_codes.hpp"
#include "store/store_limits.hpp"

namespace tailrun {

namespace {

// Fifty slots hold four whole frames of 11, so slot_frames starts at 4.
constexpr int kInitialSlots = 50;
// Each growth adds 12 slots, one more than a frame needs.
constexpr int kGrowthSlots = 12;

// The frame whose slots a statement addresses: the running one, or frame 1
// while the main program runs.
int32_t frame_or_first(int32_t frame) { return frame < 1 ? 1 : frame; }

void check_slot(int k) {
  if (k < 0 || k >= kSlotsPerFrame)
    raise("Parameter slot " + std::to_string(k) + " outside the 11 slots of a frame");
}

}  // namespace

// Every regular entry into a frame grows the stores by the same steps.
void grow_slots_for_next_frame(Frames& f) {
  // Example: entering depth 4 with 50 slots needs 55; the store grows to 62 and slot_frames
  // becomes 62 / 11 = 5, so the check in call_routine passes until depth 5.
  const size_t needed = (static_cast<size_t>(f.call_depth) + 1) * kSlotsPerFrame;
  if (f.numbers.size() < needed) [[unlikely]] {
    f.numbers.resize(f.numbers.size() + kGrowthSlots, 0.0);
    // References take 3 bytes a slot, so they grow by 36 bytes, in step with the numbers.
    f.refs.resize(f.refs.size() + kGrowthSlots * 3, 0);
  }
  // Tested apart from the numbers: number writes can extend that store alone, so the two sizes can
  // differ.
  if (f.strings.size() < needed) [[unlikely]]
    f.strings.resize(f.strings.size() + kGrowthSlots);
  // Taken from the smaller store, so call_routine grows again whenever either one lacks the next
  // frame.
  f.slot_frames = std::min(f.numbers.size(), f.strings.size()) / kSlotsPerFrame;
}

Frames::Frames()
    : numbers(kInitialSlots, 0.0),
      strings(kInitialSlots),
      refs(kInitialSlots * 3, 0),
      slot_frames(kInitialSlots / kSlotsPerFrame) {}

void ensure_local_frames(CallState& cs) {
  auto& locals = cs.frames.locals;
  // Each set is held by unique_ptr, so its address survives the vector reallocating and the
  // remembered pointer stays valid.
  while (static_cast<int64_t>(locals.size()) < cs.frames.call_depth)
    locals.push_back(std::make_unique<VarStores>());
}

VarStores& make_current_locals(CallState& cs) {
  Frames& f = cs.frames;
  ensure_local_frames(cs);
  // At depth 0 the main program uses frame 1's set, which ensure_local_frames did not make; the
  // push below makes it.
  const int32_t depth = frame_or_first(f.call_depth);
  if (static_cast<int64_t>(f.locals.size()) < depth)
    f.locals.push_back(std::make_unique<VarStores>());
  // The unclamped depth is remembered, since current_locals compares it with call_depth as it
  // stands.
  f.remembered_depth = f.call_depth;
  f.remembered_locals = f.locals[static_cast<size_t>(depth - 1)].get();
  return *f.remembered_locals;
}

void write_number_slot_growing(CallState& cs, int32_t frame, int k, double v) {
  check_slot(k);
  const size_t i = slot_index(frame_or_first(frame), k);
  auto& numbers = cs.frames.numbers;
  // Grows to exactly the written slot; slot_frames is left as it was.
  if (i >= numbers.size()) numbers.resize(i + 1, 0.0);  // the byte stream extends
  numbers[i] = v;
}

const std::string& read_string_slot(const CallState& cs, int32_t frame, int k) {
  const size_t i = slot_index(frame_or_first(frame), k);
  // Unlike number reads, which give 0 past the store, a missing string slot raises with its index.
  if (i >= cs.frames.strings.size()) raise_list_index(static_cast<int64_t>(i));
  return cs.frames.strings[i];
}

void write_string_slot(CallState& cs, int32_t frame, int k, std::string v) {
  check_slot(k);
  const size_t i = slot_index(frame_or_first(frame), k);
  if (i >= cs.frames.strings.size()) raise_list_index(static_cast<int64_t>(i));
  cs.frames.strings[i] = std::move(v);
}

RefSlot read_ref_slot(const CallState& cs, int32_t frame, int k) {
  const size_t at = slot_index(frame_or_first(frame), k) * 3;
  RefSlot slot;
  // A slot past the store reads as type 0 and index 0.
  if (at + 3 <= cs.frames.refs.size()) {
    slot.type = cs.frames.refs[at];
    // The index sits at an unaligned byte offset, so it is copied byte-wise rather than loaded.
    std::memcpy(&slot.index, &cs.frames.refs[at + 1], 2);
  }
  return slot;
}

void write_ref_slot(CallState& cs, int32_t frame, int k, RefSlot slot) {
  check_slot(k);
  const size_t at = slot_index(frame_or_first(frame), k) * 3;
  auto& refs = cs.frames.refs;
  if (at + 3 > refs.size()) refs.resize(at + 3, 0);
  refs[at] = slot.type;
  std::memcpy(&refs[at + 1], &slot.index, 2);
}

void continuation_check(CallState& cs) {
  if (cs.code.u8() == kContinuationMarker && !cs.code.at_end()) {
    cs.run_body(cs);
  } else {
    // Steps back over the byte just read, so the next statement reads it again.
    cs.code.move(-1);
  }
}

}  // namespace tailrun
