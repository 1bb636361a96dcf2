// Jumps, local subroutines, the multi-way branch, the EndTag and termination.
#include <cstring>

#include "base/error.hpp"
#include "eval/evaluator.hpp"
#include "exec/handlers.hpp"
#include "exec/printer_output.hpp"
#include "os/os.hpp"

namespace tailrun {

Flow stmt_end_program(Runtime&) { return Flow::End; }

Flow stmt_nop(Runtime&) { return Flow::Next; }

Flow stmt_jump_if_zero(Runtime& rt) {
  double value = 0;
  const bool is_number = evaluate(rt, value, rt.scratch_text) == ResultKind::Number;
  const int32_t rel = rt.code.i32();
  // A string result counts as false. The offset is read after the expression, so the move is taken
  // from the position past it.
  if (!is_number || value == 0) rt.code.move(rel);
  return Flow::Next;
}

Flow stmt_jump(Runtime& rt) {
  rt.code.move(rt.code.i32());
  return Flow::Next;
}

// Nothing of the shutdown runs, except that an open printer channel is closed:
// otherwise the spooler would discard the printed text.
Flow stmt_terminate(Runtime& rt) {
  close_printer(rt);
  // The hook runs first when it is set; os::exit_process is reached only if the hook returns.
  if (rt.terminate != nullptr) rt.terminate(0);
  os::exit_process(0);
}

Flow stmt_gosub(Runtime& rt) {
  const int32_t rel = rt.code.i32();
  // Checked before pushing, so at most kGosubCapacity positions are held.
  if (rt.gosub_count >= Runtime::kGosubCapacity)
    raise("Local subroutines nested deeper than 101 levels");
  // The saved position is past the offset, so a return resumes after the gosub.
  rt.gosub_stack[rt.gosub_count++] = static_cast<int32_t>(rt.code.position());
  rt.code.move(rel);
  return Flow::Next;
}

Flow stmt_return_sub(Runtime& rt) {
  // With nothing pushed the count stays 0 and slot 0 gives the position.
  if (rt.gosub_count > 0) --rt.gosub_count;
  rt.code.set_position(rt.gosub_stack[rt.gosub_count]);
  return Flow::Next;
}

namespace {

Runtime::SelectSlot& slot_at(Runtime& rt, uint8_t n) {
  // n must be below kSelectSlots.
  if (n >= Runtime::kSelectSlots) raise("Multi-way branch slot " + std::to_string(n) + " above 10");
  return rt.select_slots[n];
}

// Compares the current slot's value with an item value; -1, 0 or 1.
int compare_with_slot(const Runtime::SelectSlot& slot, ResultKind kind, double number,
                      const std::string& text) {
  if (slot.is_string) {
    // A numeric item compared with a string slot counts as the empty string: slot "abc" against
    // item 5 gives -1.
    const std::string& item = kind == ResultKind::String ? text : std::string();
    int c = item.compare(slot.text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  // A string item compared with a numeric slot counts as 0.
  const double item = kind == ResultKind::Number ? number : 0;
  return item < slot.number ? -1 : (item > slot.number ? 1 : 0);
}

}  // namespace

Flow stmt_select(Runtime& rt) {
  Runtime::SelectSlot& slot = slot_at(rt, rt.code.u8());
  // Recorded as the slot's index so that stmt_case knows which slot to compare against.
  rt.select_current = static_cast<uint8_t>(&slot - rt.select_slots.data());
  double number = 0;
  slot.is_string = evaluate(rt, number, slot.text) == ResultKind::String;
  slot.number = slot.is_string ? 0 : number;
  return Flow::Next;
}

Flow stmt_case(Runtime& rt) {
  CodeStream& c = rt.code;
  const Runtime::SelectSlot& slot = rt.select_slots[rt.select_current];
  const int count = c.u8();
  bool matched = false;
  double number = 0;
  std::string text;
  // Each item starts with a kind byte: 2 tests equality, 19 tests a nonzero number, and any other
  // value is a range that uses up two of the count. Every item is evaluated even after a match.
  for (int k = 1; k <= count && !c.at_end(); ++k) {
    const uint8_t kind = c.u8();
    ResultKind first = evaluate(rt, number, text);
    if (kind == 2) {
      matched |= compare_with_slot(slot, first, number, text) == 0;
    } else if (kind == 19) {
      matched |= first == ResultKind::Number && number != 0;
    } else {  // range: low, an unexamined byte, high
      // With slot 5 and a range from 1 to 9, low 1 gives -1 and high 9 gives 1, so the range
      // matches.
      const bool above_low = compare_with_slot(slot, first, number, text) <= 0;
      c.u8();
      ResultKind second = evaluate(rt, number, text);
      ++k;
      matched |= above_low && compare_with_slot(slot, second, number, text) >= 0;
    }
  }
  // The offset follows the items; when nothing matched, execution moves past the case's body.
  const int32_t rel = c.i32();
  if (!matched) c.move(rel);
  return Flow::Next;
}

Flow stmt_end_select(Runtime& rt) {
  // Steps down by one and stops at 0.
  if (rt.select_current > 0) --rt.select_current;
  return Flow::Next;
}

}  // namespace tailrun
