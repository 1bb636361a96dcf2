/*
 * Fills the slots of the frame a handler is about to enter with its arguments, saves each slot's
 * old value the first time it is written, and runs the handler. The handler's results are read
 * back before the object is destroyed. Destruction puts the saved values back.
 */
#include "events/dispatch.hpp"

#include "calls/frames.hpp"

namespace tailrun {

HandlerCall::HandlerCall(Runtime& rt, int32_t handler)
    : rt_(rt), handler_(handler), frame_(rt.frames.call_depth + 1) {}

HandlerCall::~HandlerCall() {
  // Only slots marked as written are restored; numbers, texts and references are marked apart, so
  // a number written to slot 2 leaves text slot 2 alone.
  for (int k = 0; k < kSlotsPerFrame; ++k) {
    if (numbers_saved_ & (1u << k)) write_number_slot(rt_, frame_, k, saved_[k].number);
    if (texts_saved_ & (1u << k)) write_string_slot(rt_, frame_, k, std::move(saved_[k].text));
    if (refs_saved_ & (1u << k)) write_ref_slot(rt_, frame_, k, saved_[k].ref);
  }
}

void HandlerCall::number(int k, double v) {
  // Only the first write saves, so slot 1 written twice still gets back its value from before the
  // call.
  if (!(numbers_saved_ & (1u << k))) {
    saved_[k].number = read_number_slot(rt_, frame_, k);
    numbers_saved_ |= 1u << k;
  }
  write_number_slot(rt_, frame_, k, v);
}

void HandlerCall::text(int k, std::string v) {
  if (!(texts_saved_ & (1u << k))) {
    saved_[k].text = read_string_slot(rt_, frame_, k);
    texts_saved_ |= 1u << k;
  }
  write_string_slot(rt_, frame_, k, std::move(v));
}

void HandlerCall::sender(int k, uint8_t kind, int32_t index) {
  if (!(refs_saved_ & (1u << k))) {
    saved_[k].ref = read_ref_slot(rt_, frame_, k);
    refs_saved_ |= 1u << k;
  }
  write_ref_slot(rt_, frame_, k, RefSlot{kind, static_cast<int16_t>(index)});
}

bool HandlerCall::run() {
  Frames& f = rt_.frames;
  // Noted before the call so that the catch can rewind the code position, depth and return stack.
  const int64_t position = rt_.code.position();
  const int64_t statement = rt_.statement_start;
  const int32_t depth = f.call_depth;
  const size_t returns = f.return_stack.size();
  try {
    call_routine(rt_, handler_);
    return true;
  } catch (...) {
    // The error ends the handler silently; the state it left is undone.
    rt_.code.set_position(position);
    rt_.statement_start = statement;
    set_call_depth(f, depth);
    f.return_stack.resize(returns);
    return false;
  }
}

// Valid only before destruction, which puts the caller's value back into the slot.
double HandlerCall::number_after(int k) const { return read_number_slot(rt_, frame_, k); }

}  // namespace tailrun
