/*
 * Keeps the per-frame parameter slots in flat stores, where frame f, slot k sits at
 * (f-1)*kSlotsPerFrame+k and each reference slot takes three bytes: a type byte and a two-byte
 * index. A call runs in order: write_arguments fills frame call_depth+1, call_routine raises the
 * depth, grows the stores, runs the body and restores the position, and leave_frame lowers the
 * depth at the routine's end. Local variable stores live one per depth and are created on first
 * use, never freed here.
 */
#include "exec/frames.hpp"

#include <cstring>

#include "base/error.hpp"
#include "base/numeric.hpp"
#include "eval/evaluator.hpp"
#include "eval/tokens.hpp"
#include "exec/executor.hpp"
#include "exec/object_entry.hpp"
#include "native/native_handlers.hpp"
#include "store/store_limits.hpp"
#include "store/stores.hpp"

namespace tailrun {

namespace {

// Initial room is 50 number and string slots and 150 reference bytes.
constexpr int kInitialSlots = 50;
constexpr int kGrowthSlots = 12;

// The frame whose slots a statement addresses: the running one, or frame 1
// while the main program runs.
int32_t frame_or_first(int32_t frame) { return frame < 1 ? 1 : frame; }

void check_slot(int k) {
  if (k < 0 || k >= kSlotsPerFrame)
    raise("Parameter slot " + std::to_string(k) + " outside the 11 slots of a frame");
}

// Grows the slot stores so that frame `call_depth + 1` has room, as every
// regular entry into a frame does.
void grow_slots_for_next_frame(Frames& f) {
  // The stores lack room for frame depth+1 when size-11 < depth*11. For example, at depth 4 with
  // 50 numbers, 39 < 44, so they grow to 62. One 12-slot step covers each new frame. Numbers and
  // refs share the numbers test.
  const int64_t depth = f.call_depth;
  if (static_cast<int64_t>(f.numbers.size()) - kSlotsPerFrame < depth * kSlotsPerFrame) {
    f.numbers.resize(f.numbers.size() + kGrowthSlots, 0.0);
    f.refs.resize(f.refs.size() + kGrowthSlots * 3, 0);
  }
  if (static_cast<int64_t>(f.strings.size()) - kSlotsPerFrame < depth * kSlotsPerFrame)
    f.strings.resize(f.strings.size() + kGrowthSlots);
}

constexpr uint8_t kStructureParameter = 29;

// The element of a Variant array, a structure array or an object array
// named by a by-reference argument's selector and subscripts.
int32_t referenced_element(Runtime& rt, uint8_t type, int16_t number) {
  if (type == kStructureParameter) return structure_argument_element(rt, number);
  if (type != static_cast<uint8_t>(VarType::kVariant))
    return object_argument_element(rt, type, number);
  // A count byte of 0 still reads one subscript.
  const int count = std::max<int>(rt.code.u8(), 1);
  std::vector<double> subscripts;
  for (int i = 0; i < count; ++i) subscripts.push_back(eval_number(rt));
  return static_cast<int32_t>(rt.stores.element_index(VarType::kVariant, number, subscripts));
}

}  // namespace

Frames::Frames()
    : numbers(kInitialSlots, 0.0), strings(kInitialSlots), refs(kInitialSlots * 3, 0) {}

void ensure_local_frames(Runtime& rt) {
  auto& locals = rt.frames.locals;
  // Appends up to call_depth stores and never removes any, so deeper frames keep their old locals.
  while (static_cast<int64_t>(locals.size()) < rt.frames.call_depth)
    locals.push_back(std::make_unique<VarStores>());
}

VarStores& make_current_locals(Runtime& rt) {
  ensure_local_frames(rt);
  const int32_t depth = frame_or_first(rt.frames.call_depth);
  // At depth 0, ensure_local_frames adds nothing, so frame 1's store is made here.
  if (static_cast<int64_t>(rt.frames.locals.size()) < depth)
    rt.frames.locals.push_back(std::make_unique<VarStores>());
  return *rt.frames.locals[static_cast<size_t>(depth - 1)];
}

void write_number_slot_growing(Runtime& rt, int32_t frame, int k, double v) {
  check_slot(k);
  const size_t i = slot_index(frame_or_first(frame), k);
  auto& numbers = rt.frames.numbers;
  // Grows to exactly i+1 slots, unlike the string store, which never grows on write.
  if (i >= numbers.size()) numbers.resize(i + 1, 0.0);  // the byte stream extends
  numbers[i] = v;
}

const std::string& read_string_slot(const Runtime& rt, int32_t frame, int k) {
  const size_t i = slot_index(frame_or_first(frame), k);
  // Unlike the number read, a missing string slot raises instead of giving a default.
  if (i >= rt.frames.strings.size()) raise_list_index(static_cast<int64_t>(i));
  return rt.frames.strings[i];
}

void write_string_slot(Runtime& rt, int32_t frame, int k, std::string v) {
  check_slot(k);
  const size_t i = slot_index(frame_or_first(frame), k);
  if (i >= rt.frames.strings.size()) raise_list_index(static_cast<int64_t>(i));
  rt.frames.strings[i] = std::move(v);
}

RefSlot read_ref_slot(const Runtime& rt, int32_t frame, int k) {
  const size_t at = slot_index(frame_or_first(frame), k) * 3;
  RefSlot slot;
  // A slot beyond the store reads as a default RefSlot. The index is copied in host byte order.
  if (at + 3 <= rt.frames.refs.size()) {
    slot.type = rt.frames.refs[at];
    std::memcpy(&slot.index, &rt.frames.refs[at + 1], 2);
  }
  return slot;
}

void write_ref_slot(Runtime& rt, int32_t frame, int k, RefSlot slot) {
  check_slot(k);
  const size_t at = slot_index(frame_or_first(frame), k) * 3;
  auto& refs = rt.frames.refs;
  if (at + 3 > refs.size()) refs.resize(at + 3, 0);
  refs[at] = slot.type;
  std::memcpy(&refs[at + 1], &slot.index, 2);
}

void write_arguments(Runtime& rt, int count) {
  CodeStream& c = rt.code;
  // The callee's frame is written before call_routine raises call_depth to it.
  const int32_t next = rt.frames.call_depth + 1;
  if (count > kSlotsPerFrame) raise("A call with more than 11 arguments");
  for (int k = 0; k < count; ++k) {
    const uint8_t type = c.u8();
    // Type 9 or 13 and above passes a reference. An index of -1 forwards the caller's own
    // reference slot, named by the next byte.
    if (type == 9 || type >= 13) {  // by reference: a Variant, an array, a structure, an object
      int16_t index = c.i16();
      if (index == -1) {
        index = read_ref_slot(rt, rt.frames.call_depth, c.u8()).index;  // the caller's own
      } else if (type == 9 || type >= 29) {
        const uint8_t selector = c.u8();
        if (selector == 29 || selector == 3 || selector == 38)
          index = static_cast<int16_t>(referenced_element(rt, type, index));
      }
      write_ref_slot(rt, next, k, RefSlot{type, index});
      continue;
    }
    double number = 0;
    std::string text;
    if (evaluate(rt, number, text) == ResultKind::String)
      write_string_slot(rt, next, k, std::move(text));
    else
      write_number_slot(rt, next, k, number);
  }
}

void read_variable_arguments(Runtime& rt) {
  Frames& f = rt.frames;
  int numbers = 0, strings = 0;
  double number = 0;
  std::string text;
  // Each loop reads one byte, consuming it unless the stream ends.
  while (rt.code.u8() != kEndTag && !rt.code.at_end()) {
    const bool is_string = evaluate(rt, number, text) == ResultKind::String;
    // Counting is checked before storing. Pre-increment stores items from index 1.
    if (numbers + strings >= Frames::kVarArgCapacity) raise("More than 255 variable arguments");
    if (is_string)
      f.vararg_strings[++strings] = text;
    else
      f.vararg_numbers[++numbers] = number;
  }
  // Each call replaces the counts outright.
  f.vararg_number_count = numbers;
  f.vararg_string_count = strings;
}

void call_routine(Runtime& rt, int64_t entry) {
  CodeStream& c = rt.code;
  Frames& f = rt.frames;
  // `back` is the position after the call's operands, pushed as 32 bits.
  const int64_t back = c.position();
  const int64_t calling_statement = rt.statement_start;
  f.return_stack.push_back(static_cast<int32_t>(back));
  // Depth rises before growth, so the stores also have room for the callee's own calls. The depth
  // is not lowered here.
  ++f.call_depth;
  grow_slots_for_next_frame(f);
  c.set_position(entry + 4);
  // If the body raises, the position and statement_start are not restored.
  run_statements(rt);
  c.set_position(back);
  rt.statement_start = calling_statement;  // errors after the call name the caller's statement
}

void continuation_check(Runtime& rt) {
  if (rt.code.u8() == kContinuationMarker && !rt.code.at_end()) {
    run_statements(rt);
  } else {
    // Puts back the byte read, including a marker that was the stream's last byte.
    rt.code.move(-1);
  }
}

void leave_frame(Runtime& rt) {
  Frames& f = rt.frames;
  // At depth 0 or below, nothing changes. The stack pops only when it is non-empty.
  if (f.call_depth <= 0) return;
  --f.call_depth;
  if (!f.return_stack.empty()) f.return_stack.pop_back();
}

}  // namespace tailrun
