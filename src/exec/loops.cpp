// The counted loop (records: exec/loop_step.hpp).
#include <cmath>
#include <cstring>

#include "base/numeric.hpp"
#include "calls/frames.hpp"
#include "eval/evaluator.hpp"
#include "eval/run_value.hpp"
#include "exec/handlers.hpp"
#include "exec/loop_step.hpp"
#include "store/convert.hpp"

namespace tailrun {

namespace {

template <typename T>
void push(Runtime& rt, const T& v) {
  auto& stack = rt.for_stack;
  if (stack.size() < rt.for_top + sizeof(T)) stack.resize(rt.for_top + sizeof(T));
  std::memcpy(&stack[rt.for_top], &v, sizeof(T));
  rt.for_top += sizeof(T);
  ++rt.for_pushes;
}

struct LoopRecord {
  uint8_t scope, type;
  int16_t index;
  double limit, step;
};

LoopRecord top_record(const Runtime& rt) {
  LoopRecord r{};
  const uint8_t* p = &rt.for_stack[rt.for_top - kLoopRecord];
  r.scope = p[0];
  r.type = p[1];
  std::memcpy(&r.index, p + 2, 2);
  std::memcpy(&r.limit, p + 4, 8);
  std::memcpy(&r.step, p + 12, 8);
  return r;
}

// The store of the loop variable: a global, or a local of the running routine.
TypedStore* loop_store(Runtime& rt, uint8_t scope, uint8_t type) {
  if (type < 1 || type > 7) return nullptr;  // strings and the rest are not counted
  VarStores& stores = scope == 1 ? rt.stores.globals : current_locals(rt);
  return &stores.numeric_store(static_cast<VarType>(type));
}

// Adds the step with the variable's own width and gives the new value.
double advance(TypedStore& store, VarType t, int64_t pos, double step) {
  switch (t) {
    case VarType::kSingle: {
      const float v = to_single(static_cast<double>(store.load<float>(pos)) + step);
      store.store(pos, v);
      return v;
    }
    case VarType::kDouble: {
      const double v = checked_result(store.load<double>(pos) + step);
      store.store(pos, v);
      return v;
    }
    case VarType::kLong:
    case VarType::kDword: {  // the same as below, without the conversions
      const uint32_t sum =
          static_cast<uint32_t>(store.load<int32_t>(pos)) + static_cast<uint32_t>(trunc32(step));
      store.store(pos, static_cast<int32_t>(sum));
      return static_cast<int32_t>(sum);
    }
    default: {
      const uint32_t old = static_cast<uint32_t>(static_cast<int32_t>(load_number(store, t, pos)));
      const uint32_t sum = old + static_cast<uint32_t>(trunc32(step));
      store_number(store, t, pos, static_cast<int32_t>(sum));
      return load_number(store, t, pos);
    }
  }
}

// Loop variables of other types and scopes.
bool repeat_other_loop(Runtime& rt) {
  const LoopRecord r = top_record(rt);
  double value = 0;
  if (TypedStore* store = loop_store(rt, r.scope, r.type)) {
    const VarType t = static_cast<VarType>(r.type);
    value = advance(*store, t, variable_position(t, r.index), r.step);
  }
  if ((r.step < 0 && value >= r.limit) || (r.step > 0 && value <= r.limit)) return true;
  pop_loop_record(rt);
  return false;
}

// Starts a loop: pushes its record around the evaluations of its start,
// limit and step (`value(k)`, k from 0 to 2), in the order the plain reading
// does them, and sets the variable to the start. False when the body is
// skipped; the record is popped then.
template <typename Value>
bool begin_loop(Runtime& rt, uint8_t scope, uint8_t type, int16_t index, Value value) {
  push(rt, scope);
  const double start = value(0);
  push(rt, type);
  push(rt, index);
  if (TypedStore* store = loop_store(rt, scope, type)) {
    if (index < 0) raise("Loop variable index " + std::to_string(index) + " below 0");
    const VarType t = static_cast<VarType>(type);
    store_number(*store, t, variable_position(t, index), start);
  }
  const double limit = value(1);
  push(rt, limit);
  const double step = value(2);
  push(rt, step);
  if ((step < 0 && start < limit) || (step > 0 && start > limit)) {
    pop_loop_record(rt);
    return false;
  }
  return true;
}

}  // namespace

Flow stmt_for(Runtime& rt) {
  CodeStream& c = rt.code;
  const uint8_t scope = c.u8();
  const uint8_t type = c.u8();
  const int16_t index = c.i16();
  const bool runs = begin_loop(rt, scope, type, index, [&rt](int) { return eval_number(rt); });
  const int32_t rel = c.i32();
  if (!runs) c.move(rel);
  return Flow::Next;
}

bool begin_decoded_loop(Runtime& rt, const DecodedStatement& d) {
  return begin_loop(rt, d.count, d.type, d.number,
                    [&rt, &d](int k) { return evaluate_run(rt, rt.statements.operand_run(d, k)); });
}

bool repeat_loop_remembering(Runtime& rt, LoopStepCache& cache) {
  if (rt.for_top < kLoopRecord) return false;  // no loop is running
  const LoopRecord r = top_record(rt);
  if (r.scope != 1 || (r.type != 3 && r.type != 5) || r.index < 0) return repeat_other_loop(rt);
  cache.step = trunc32(r.step);
  cache.store = &rt.stores.globals.numeric_store(static_cast<VarType>(r.type));
  cache.pos = static_cast<size_t>(r.index) * 4;
  cache.limit = r.limit;
  cache.direction = r.step > 0 ? 1 : r.step < 0 ? -1 : 0;
  cache.top = rt.for_top;
  cache.pushes = rt.for_pushes;
  return step_remembered_loop(rt, cache);
}

Flow stmt_next(Runtime& rt) {
  const int32_t rel = rt.code.i32();
  LoopStepCache cache;
  if (repeat_loop_remembering(rt, cache)) rt.code.move(rel);
  return Flow::Next;
}

Flow stmt_leave(Runtime& rt) {
  rt.code.move(rt.code.i32());
  pop_loop_record(rt);
  return Flow::Next;
}

}  // namespace tailrun
