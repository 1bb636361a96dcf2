// The library call statements and operand, the forget-library statement and
// the library handle function.
#include "base/numeric.hpp"
#include "calls/frames.hpp"
#include "eval/evaluator.hpp"
#include "native/library_call.hpp"
#include "native/native_handlers.hpp"
#include "native/raw_memory.hpp"

namespace tailrun {

Flow stmt_library_call(Runtime& rt) {
  call_library(rt, LibraryForm::Statement);
  continuation_check(rt);
  return Flow::Next;
}

Flow stmt_library_value_call(Runtime& rt) {
  call_library(rt, LibraryForm::Value);
  continuation_check(rt);
  return Flow::Next;
}

Flow stmt_forget_library(Runtime& rt) {
  rt.native.libraries.forget(eval_text(rt));
  return Flow::Next;
}

// The outer result type converts what the call delivered; 1 and types above
// 7 make no call at all.
void read_library_call_operand(Runtime& rt, EvalState& s) {
  const uint8_t type = rt.code.u8();
  if (type != 1 && type <= 7) {
    const LibraryResult r = call_library(rt, LibraryForm::Value);
    switch (type) {
      case 0:
        s.push_string(r.text);
        break;
      case 2:
        s.push_number(static_cast<int16_t>(round32(r.number)));
        break;
      case 4:
        s.push_number(static_cast<uint16_t>(round32(r.number)));
        break;
      case 3:
      case 5:
        s.push_number(round32(r.number));
        break;
      default:
        s.push_number(r.number);
        break;
    }
  }
  continuation_check(rt);
}

void fn_library_handle(Runtime& rt, EvalState& s) {
  const LibraryCache::Entry* e = rt.native.libraries.find(eval_text(rt));
  s.push_number(e == nullptr ? 0 : address_of(e->handle));
}

}  // namespace tailrun
