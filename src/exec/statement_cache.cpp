/*
 * Decodes statements of the code stream into cached DecodedStatement forms that choose_functions
 * prepares for running. decode_at builds the form for one position, and the index holds one slot
 * per code byte; it is rebuilt, dropping every form and operand run, when the stream's size
 * changes. A statement decodes only when each of its operands is a pure expression run. Any other
 * statement, or a failed decode, maps to the shared plain_ form. A statement's operand runs are
 * appended together to operand_runs_, with d.first pointing at the first, while a lone value run
 * is popped into d.value.
 */
#include "exec/statement_cache.hpp"

#include <algorithm>

#include "calls/frame_stores.hpp"
#include "eval/tokens.hpp"
#include "exec/decoded_statements.hpp"
#include "exec/statement_codes.hpp"
#include "image/image_reader.hpp"
#include "runtime/runtime.hpp"
#include "store/store_limits.hpp"
#include "store/var_stores.hpp"

namespace tailrun {

namespace {

constexpr int kMaxSubscripts = 8;

bool is_numeric_code(uint8_t type) { return type >= 1 && type <= 7; }

}  // namespace

const DecodedStatement StatementCache::plain_{};
const DecodedStatement StatementCache::end_{};
const DecodedStatement StatementCache::unresolved_{};

void StatementCache::clear() {
  index_.clear();
  forms_.clear();
  operand_runs_.clear();
}

const DecodedStatement* StatementCache::decode_at(Runtime& rt, int64_t position) {
  // When decoding is off every position reads the plain way and the index is never built.
  if (!enabled_) return &plain_;
  // A change in the stream's size clears all forms and runs; the rebuilt index has one null slot
  // per byte.
  if (index_.size() != static_cast<size_t>(rt.code.size())) {
    clear();
    index_.assign(static_cast<size_t>(rt.code.size()), nullptr);
  }
  // Positions outside the stream get plain_ without touching the index.
  if (position < 0 || static_cast<uint64_t>(position) >= index_.size()) return &plain_;
  DecodedStatement d{};
  const size_t runs_before = operand_runs_.size();
  if (!decode(rt, position, d)) {
    // pure_runs may have appended some runs before failing; they are trimmed so that only runs of
    // decoded forms remain.
    operand_runs_.resize(runs_before);
    index_[static_cast<size_t>(position)] = &plain_;
    return &plain_;
  }
  d.at = position;
  // Both successor forms start as unresolved_, meaning they have not been looked up yet.
  d.next_form = d.target_form = &unresolved_;
  choose_functions(d, operand_runs_.data() + d.first);
  const DecodedStatement* form = &forms_.emplace_back(d);
  index_[static_cast<size_t>(position)] = form;
  return form;
}

// A successor's form, remembered in its slot.
const DecodedStatement* StatementCache::look_up(Runtime& rt, const DecodedStatement*& slot,
                                                int64_t position) {
  // The form found is both written into the caller's slot and returned.
  slot = at(rt, position);
  return slot;
}

// Appends the pure runs of `count` expressions from `at` on; moves `at` past them.
bool StatementCache::pure_runs(Runtime& rt, int64_t& at, int count) {
  for (int k = 0; k < count; ++k) {
    const uint32_t run = rt.expressions.pure_run_id(rt, at);
    // A run id of 0 means the expression at `at` is not pure, so the whole statement stays plain.
    if (run == 0) return false;
    operand_runs_.push_back(rt.expressions.pure_tree(run));
    at = rt.expressions.run_end(run);
  }
  return true;
}

bool StatementCache::decode(Runtime& rt, int64_t position, DecodedStatement& d) {
  ImageReader r(rt.code.bytes(), position);
  // A tag that is the stream's last byte is not run: such a statement stays plain.
  if (!r.has(2)) return false;
  const uint8_t tag = r.take<uint8_t>();
  switch (tag) {
    case kGeneralTag:
      return decode_general(rt, r.position(), d);
    case kAssignGlobalTag:
    case kAssignLocalTag:
    case kSetResultTag: {
      // The result statement has no type or index; only its value follows the tag.
      if (tag != kSetResultTag) {
        if (!r.has(3)) return false;
        d.type = r.take<uint8_t>();
        const int16_t index = r.take<int16_t>();
        // Only numeric variables with a non-negative index are decoded.
        if (!is_numeric_code(d.type) || index < 0) return false;
        d.position = variable_position(static_cast<VarType>(d.type), index);
      }
      d.kind = tag == kAssignGlobalTag  ? DecodedKind::AssignGlobal
               : tag == kAssignLocalTag ? DecodedKind::AssignLocal
                                        : DecodedKind::Result;
      int64_t at = r.position();
      if (!pure_runs(rt, at, 1)) return false;
      // The single value run is moved into d.value and popped, so operand_runs_ ends as it was
      // before this statement.
      d.value = operand_runs_.back();
      operand_runs_.pop_back();
      d.next = at;
      return true;
    }
    case kAssignElementTag:
      return decode_element(rt, r.position(), d);
    case kRoutineEndTag:
      d.kind = DecodedKind::RoutineEnd;
      d.next = r.position();
      return true;
    default:
      return false;
  }
}

// Type, array number, subscripts and the value, all pure.
bool StatementCache::decode_element(Runtime& rt, int64_t at, DecodedStatement& d) {
  ImageReader r(rt.code.bytes(), at);
  if (!r.has(4)) return false;
  d.kind = DecodedKind::AssignElement;
  d.type = r.take<uint8_t>();
  d.number = r.take<int16_t>();
  // A subscript count of 0 is read as 1. With 2 subscripts, 3 runs are read and the last, the
  // value, is popped, leaving the subscripts at d.first.
  const int count = std::max<int>(r.take<uint8_t>(), 1);
  if (!is_numeric_code(d.type) || count > kMaxSubscripts) return false;
  d.count = static_cast<uint8_t>(count);
  d.first = static_cast<uint32_t>(operand_runs_.size());
  at = r.position();
  if (!pure_runs(rt, at, count + 1)) return false;
  d.value = operand_runs_.back();
  operand_runs_.pop_back();
  d.next = at;
  return true;
}

// The statements of tag 0, after the tag: the sub-tag and its operands.
bool StatementCache::decode_general(Runtime& rt, int64_t at, DecodedStatement& d) {
  ImageReader r(rt.code.bytes(), at);
  // decode() saw two bytes from the tag on, so the sub-tag needs no check.
  const uint8_t sub_tag = r.take<uint8_t>();  // decode() saw it is there
  switch (sub_tag) {
    case kJumpSubTag:
    case kNextSubTag:
      if (!r.has(4)) return false;
      d.kind = sub_tag == kJumpSubTag ? DecodedKind::Jump : DecodedKind::Next;
      d.target = r.position() + 4 + r.take<int32_t>();
      d.next = r.position();
      return true;
    case kJumpIfZeroSubTag: {
      int64_t after = r.position();
      if (!pure_runs(rt, after, 1)) return false;
      d.kind = DecodedKind::JumpIfZero;
      d.value = operand_runs_.back();
      operand_runs_.pop_back();
      r.set_position(after);
      if (!r.has(4)) return false;
      // The offset counts from the byte after itself: offset 10 read at after = 100 gives target
      // 114.
      d.target = after + 4 + r.take<int32_t>();
      d.next = r.position();
      return true;
    }
    case kForSubTag: {
      if (!r.has(4)) return false;
      d.kind = DecodedKind::For;
      // Here count holds the loop's scope byte, which begin_decoded_loop passes on as the scope;
      // start, limit and step are the three runs from d.first.
      d.count = r.take<uint8_t>();
      d.type = r.take<uint8_t>();
      d.number = r.take<int16_t>();
      d.first = static_cast<uint32_t>(operand_runs_.size());
      int64_t after = r.position();
      if (!pure_runs(rt, after, 3)) return false;
      r.set_position(after);
      if (!r.has(4)) return false;
      d.target = after + 4 + r.take<int32_t>();
      d.next = r.position();
      return true;
    }
    case kCallSubTag:
      return decode_call(rt, r.position(), d);
    case kDeclareSubTag: {
      // The numeric scalars; arrays, texts and objects are read the plain way.
      if (!r.has(5)) return false;
      d.count = r.take<uint8_t>();
      const uint8_t form = r.take<uint8_t>();
      d.type = r.take<uint8_t>();
      d.number = r.take<int16_t>();
      if (form != 1 || !is_numeric_code(d.type)) return false;
      d.kind = DecodedKind::Declare;
      d.next = r.position();
      return true;
    }
    default:
      return false;
  }
}

// Count, entry and by-value arguments that are pure, not followed by a
// continuation block.
bool StatementCache::decode_call(Runtime& rt, int64_t at, DecodedStatement& d) {
  ImageReader r(rt.code.bytes(), at);
  if (!r.has(5)) return false;
  d.kind = DecodedKind::Call;
  d.count = r.take<uint8_t>();
  d.position = r.take<int32_t>();
  // Calls with more arguments than a frame has slots stay plain.
  if (d.count > kSlotsPerFrame) return false;
  d.first = static_cast<uint32_t>(operand_runs_.size());
  for (int k = 0; k < d.count; ++k) {
    if (!r.has(1)) return false;
    const uint8_t type = r.take<uint8_t>();
    if (type == 9 || type >= 13) return false;  // by reference
    // Each argument is a type byte and then its expression; its run stays appended after d.first.
    int64_t after = r.position();
    if (!pure_runs(rt, after, 1)) return false;
    r.set_position(after);
  }
  // A call that ends the stream, or is followed by a continuation marker, stays plain; otherwise
  // d.next is the byte after the last argument.
  if (!r.has(1) || r.peek() == kContinuationMarker) return false;
  d.next = r.position();
  return true;
}

}  // namespace tailrun
