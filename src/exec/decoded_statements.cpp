#include "exec/decoded_statements.hpp"

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "calls/frames.hpp"
#include "eval/numeric_operators.hpp"
#include "eval/run_value.hpp"
#include "exec/handlers.hpp"
#include "exec/loop_step.hpp"
#include "image/step_budget.hpp"
#include "store/convert.hpp"
#include "store/element_position.hpp"
#include "store/var_stores.hpp"

namespace tailrun {

namespace {

inline double value_of(Runtime& rt, const ExprNode* run) { return evaluate_run(rt, run); }

using Form = const DecodedStatement*;

// Every form but the jumps ends with the stream after the statement.
inline Form continue_after(Runtime& rt, const DecodedStatement& d) {
  rt.code.set_position(d.next);
  return rt.statements.follow(rt, d.next_form, d.next);
}

inline Form go_to_target(Runtime& rt, const DecodedStatement& d) {
  rt.code.set_position(d.target);
  return rt.statements.follow(rt, d.target_form, d.target);
}

// The forms of statements that always go on to the next one: what the
// statement does (its effect), and the form that does it and goes on.
struct Straight {
  DecodedFn run = nullptr;
  EffectFn effect = nullptr;
  constexpr Straight() = default;
  constexpr Straight(std::nullptr_t) {}
  constexpr Straight(DecodedFn r, EffectFn e) : run(r), effect(e) {}
  explicit constexpr operator bool() const { return run != nullptr; }
};

template <EffectFn E>
TAILRUN_REGCALL Form then_continue(Runtime& rt, const DecodedStatement& d) {
  E(rt, d);
  return continue_after(rt, d);
}

template <EffectFn E>
constexpr Straight straight() {
  return {then_continue<E>, E};
}

// Effect E as a function of its own: the general effect a form that calls
// nothing on its way falls back to, reached by a jump and not inlined there.
template <EffectFn E>
[[gnu::noinline]] TAILRUN_REGCALL void out_of_line(Runtime& rt, const DecodedStatement& d) {
  E(rt, d);
}

// As the plain assignment: the value first, then the store it goes to.
template <bool Local>
TAILRUN_REGCALL void assign_variable(Runtime& rt, const DecodedStatement& d) {
  const double v = value_of(rt, d.value);
  const VarType t = static_cast<VarType>(d.type);
  VarStores& stores = Local ? current_locals(rt) : rt.stores.globals;
  store_number(stores.numeric_store(t), t, d.position, v);
}

// The two commonest types, stored without the type switch (a decoded
// variable's position is never negative).
template <bool Local>
TAILRUN_REGCALL void assign_double(Runtime& rt, const DecodedStatement& d) {
  const double v = value_of(rt, d.value);
  VarStores& stores = Local ? current_locals(rt) : rt.stores.globals;
  stores.numeric_store(VarType::kDouble).store_at(static_cast<size_t>(d.position), v);
}

template <bool Local>
TAILRUN_REGCALL void assign_long(Runtime& rt, const DecodedStatement& d) {
  const int32_t v = trunc32(value_of(rt, d.value));
  VarStores& stores = Local ? current_locals(rt) : rt.stores.globals;
  stores.numeric_store(static_cast<VarType>(d.type)).store_at(static_cast<size_t>(d.position), v);
}

// Subscripts, the element's place (which raises for a bad array or
// subscript), then the value; Double says the type is known to be double.
template <bool Double>
TAILRUN_REGCALL void assign_element(Runtime& rt, const DecodedStatement& d) {
  double at[8];
  for (int i = 0; i < d.count; ++i) at[i] = value_of(rt, rt.statements.operand_run(d, i));
  const VarType t = Double ? VarType::kDouble : static_cast<VarType>(d.type);
  const int64_t position = numeric_element_position(rt.stores, t, d.number, at, d.count);
  const double v = value_of(rt, d.value);
  if constexpr (Double)
    rt.stores.arrays.numeric_store(t).store(position, v);
  else
    store_number(rt.stores.arrays.numeric_store(t), t, position, v);
}

// A double element whose subscripts are lone long variables.
template <int Count, bool Local0, bool Local1>
struct AssignDoubleElementOfLongs {
  static TAILRUN_REGCALL void effect(Runtime& rt, const DecodedStatement& d) {
    int32_t at[2];
    const StatementCache& forms = rt.statements;
    lone_long_subscripts<Count, Local0, Local1>(rt, forms.operand_run(d, 0),
                                                forms.operand_run(d, Count - 1), at);
    const int64_t position =
        numeric_element_position(rt.stores, VarType::kDouble, d.number, at, Count);
    const double v = value_of(rt, d.value);
    rt.stores.arrays.numeric_store(VarType::kDouble).store(position, v);
  }
  static constexpr Straight fn = straight<effect>();
};

// The same with the subscripts read in place (reachable_in_place): where a
// read would need a call, or the subscripts' nesting passes its limit, the
// form above runs.
template <int Count, bool Local0, bool Local1>
struct AssignDoubleElementInPlace {
  static TAILRUN_REGCALL void effect(Runtime& rt, const DecodedStatement& d) {
    int32_t at[2];
    if (rt.nesting >= NestingGuard::kLimit ||
        !subscripts_in_place<Count, Local0, Local1>(rt, d.long_offsets, at)) [[unlikely]]
      return out_of_line<AssignDoubleElementOfLongs<Count, Local0, Local1>::effect>(rt, d);
    count_steps(rt, Count);
    constexpr VarType t = VarType::kDouble;
    const ArrayDescriptor& a =
        rt.stores.descriptors[static_cast<size_t>(t)][static_cast<size_t>(d.number)];
    const int64_t position = element_position_of(a, t, at, Count);
    const double v = value_of(rt, d.value);
    rt.stores.arrays.numeric_store(t).store(position, v);
  }
  static constexpr Straight fn = straight<effect>();
};

// The in-place forms of the commonest subscripts: one long, global or
// local, or two global ones; none for others.
Straight element_in_place_fns(const DecodedStatement& d, const ExprNode* const* operands) {
  bool local0 = false, local1 = false;
  if (d.count > 2 || !reachable_in_place(d.number, operands, d.count) ||
      !is_lone_long(operands[0], local0))
    return nullptr;
  if (d.count == 1)
    return local0 ? AssignDoubleElementInPlace<1, true, false>::fn
                  : AssignDoubleElementInPlace<1, false, false>::fn;
  if (!local0 && is_lone_long(operands[1], local1) && !local1)
    return AssignDoubleElementInPlace<2, false, false>::fn;
  return nullptr;
}

Straight element_assignment_fns(DecodedStatement& d, const ExprNode* const* operands) {
  if (d.type != static_cast<uint8_t>(VarType::kDouble)) return straight<assign_element<false>>();
  if (const Straight fns = element_in_place_fns(d, operands)) {
    for (int k = 0; k < d.count; ++k)
      d.long_offsets[k] = static_cast<uint32_t>(operands[k]->offset);
    return fns;
  }
  const Straight fns = lone_long_fn<AssignDoubleElementOfLongs, Straight>(
      d.count, operands[0], d.count > 1 ? operands[1] : nullptr);
  return fns ? fns : straight<assign_element<true>>();
}

// Goes on when a conditional jump's condition holds, else to its target.
inline Form branch(Runtime& rt, const DecodedStatement& d, bool holds) {
  return holds ? continue_after(rt, d) : go_to_target(rt, d);
}

TAILRUN_REGCALL Form jump_if_zero(Runtime& rt, const DecodedStatement& d) {
  return branch(rt, d, value_of(rt, d.value) != 0);
}

// The nesting a run whose operands are read in place reaches below
// the statement: one level, and one more for an element's subscripts.
template <Leaf L, Leaf R>
bool nests_in_place(const Runtime& rt) {
  constexpr int levels = 1 + std::max(in_place_levels<L>, in_place_levels<R>);
  return rt.nesting <= NestingGuard::kLimit - levels;
}

// A branch on a comparison: the run's nesting and steps, its operands in
// order, and the comparison itself without the -1 or 0 it would give.
template <uint8_t Op, bool RightConstant>
[[gnu::noinline]] TAILRUN_REGCALL Form jump_unless(Runtime& rt, const DecodedStatement& d) {
  bool holds;
  {
    NestingGuard guard(rt);
    count_steps(rt, d.value->op_count);
    const ExprNode* top = d.value->a;
    const double l = top->a->fn(rt, *top->a);
    const double r = RightConstant ? top->value : top->b->fn(rt, *top->b);
    holds = comparison_holds(Op, compare_numbers(l, r));
  }
  return branch(rt, d, holds);
}

// The same with operands of kinds L and R (None for a constant on the
// right) read in place (eval/run_value.hpp): where a read needs a call, or
// the nesting would pass its limit, the general form runs.
template <uint8_t Op, Leaf L, Leaf R>
TAILRUN_REGCALL Form jump_in_place(Runtime& rt, const DecodedStatement& d) {
  const ExprNode* top = d.value->a;
  double l, r = top->value;
  if (!nests_in_place<L, R>(rt) || !read_in_place<L>(rt, *top->a, l) ||
      (R != Leaf::None && !read_in_place<R>(rt, *top->b, r))) [[unlikely]]
    return jump_unless<Op, R == Leaf::None>(rt, d);
  count_steps(rt, d.value->op_count + in_place_steps<L> + in_place_steps<R>);
  return branch(rt, d, comparison_holds(Op, compare_numbers(l, r)));
}

// The same for two local long variables, compared as integers; their byte
// positions are in the form.
template <uint8_t Op>
TAILRUN_REGCALL Form jump_unless_local_longs(Runtime& rt, const DecodedStatement& d) {
  int32_t l, r;
  if (!nests_in_place<Leaf::LocalLong, Leaf::LocalLong>(rt) ||
      !long_in_place(rt, VarType::kLong, d.long_offsets[0], true, l) ||
      !long_in_place(rt, VarType::kLong, d.long_offsets[1], true, r)) [[unlikely]]
    return jump_unless<Op, false>(rt, d);
  count_steps(rt, d.value->op_count);
  return branch(rt, d, comparison_holds(Op, compare_numbers(l, r)));
}

template <uint8_t Op>
struct JumpUnlessConstant {
  template <Leaf L>
  struct Left {
    static constexpr DecodedFn fn = jump_in_place<Op, L, Leaf::None>;
  };
};

// Counters, long variables and parameters, are read in place; so are two
// global longs or two local longs compared, and an element indexed by a
// local compared with a local double (a sort's scan).
template <uint8_t Op>
DecodedFn jump_unless_fn(DecodedStatement& d, const ExprNode* top, bool right_constant) {
  if (!right_constant) {
    if (element_leaf_of(top->a) == Leaf::LocalLongElement && leaf_of(top->b) == Leaf::LocalDouble)
      return jump_in_place<Op, Leaf::LocalLongElement, Leaf::LocalDouble>;
    const Leaf l = leaf_of(top->a);
    if (l != leaf_of(top->b)) return jump_unless<Op, false>;
    constexpr uint8_t long_code = static_cast<uint8_t>(VarType::kLong);
    if (l == Leaf::LocalLong && top->a->code == long_code && top->b->code == long_code) {
      d.long_offsets[0] = static_cast<uint32_t>(top->a->offset);
      d.long_offsets[1] = static_cast<uint32_t>(top->b->offset);
      return jump_unless_local_longs<Op>;
    }
    if (l == Leaf::GlobalLong) return jump_in_place<Op, Leaf::GlobalLong, Leaf::GlobalLong>;
    return jump_unless<Op, false>;
  }
  const DecodedFn fn = by_leaf<JumpUnlessConstant<Op>::template Left, DecodedFn, false>(top->a);
  return fn != nullptr ? fn : jump_unless<Op, true>;
}

DecodedFn conditional_jump_fn(DecodedStatement& d) {
  bool right_constant = false;
  const ExprNode* top = top_operator(d.value, right_constant);
  if (top == nullptr || top->code < 60 || top->code > 65) return jump_if_zero;
  switch (top->code) {
    case 60:
      return jump_unless_fn<60>(d, top, right_constant);
    case 61:
      return jump_unless_fn<61>(d, top, right_constant);
    case 62:
      return jump_unless_fn<62>(d, top, right_constant);
    case 63:
      return jump_unless_fn<63>(d, top, right_constant);
    case 64:
      return jump_unless_fn<64>(d, top, right_constant);
    default:
      return jump_unless_fn<65>(d, top, right_constant);
  }
}

TAILRUN_REGCALL Form for_loop(Runtime& rt, const DecodedStatement& d) {
  return begin_decoded_loop(rt, d) ? continue_after(rt, d) : go_to_target(rt, d);
}

// --- loop cycles -----------------------------------------------------------------
//
// A loop step whose target leads straight back to it, through a few
// assignments and conditional jumps, runs the loop itself, turn after turn,
// as the executor would run it: each statement counts its step and names
// itself for error reports before it runs. The loop goes back to the
// executor where it ends or a statement goes elsewhere (a conditional jump
// taken), with the form found there.

constexpr int kMaxCycle = 8;
constexpr int8_t kNoCycle = -4;  // tries after which a step stops looking

// Statements that go on to their next one or jump, and run nothing that
// could start a loop of its own: assignments and conditional jumps.
bool goes_straight(const DecodedStatement& f) {
  return f.effect != nullptr || f.kind == DecodedKind::JumpIfZero;
}

// Whether statement `f` runs no routine.
bool calls_nothing(const Runtime& rt, const DecodedStatement& f) {
  if (!calls_nothing(f.value)) return false;
  if (f.kind == DecodedKind::AssignElement)
    for (int k = 0; k < f.count; ++k)
      if (!calls_nothing(rt.statements.operand_run(f, k))) return false;
  return true;
}

// Whether the statements from `step`'s target lead straight back to it;
// their count is kept in `step.cycle`. A way on not taken yet may be later.
bool has_cycle(const Runtime& rt, const DecodedStatement& step) {
  if (step.cycle > 0) return true;
  if (step.cycle <= kNoCycle) return false;
  const DecodedStatement* f = step.target_form;
  bool closed = true;
  for (int n = 1; n <= kMaxCycle; ++n) {
    // A statement read the plain way, or not reached yet, has no run.
    if (f->run == nullptr || !goes_straight(*f)) break;
    closed = closed && calls_nothing(rt, *f);
    f = f->next_form;
    if (f == &step) {
      step.cycle = static_cast<int8_t>(n);
      step.closed = closed;
      return true;
    }
  }
  --step.cycle;
  return false;
}

// One statement that is an effect, the commonest body, takes a loop of its
// own; other bodies run statement after statement while each goes on to the
// next. When no statement runs a routine (Closed), nothing can start or end
// a loop while the cycle runs, so the step's loop record stays the one it
// remembers.
template <bool OneEffect, bool Closed>
[[gnu::noinline]] Form run_loop_cycle(Runtime& rt, const DecodedStatement& step) {
  const DecodedStatement* const first = step.target_form;
  for (;;) {
    const DecodedStatement* f = first;
    do {
      count_steps(rt);
      rt.statement_start = f->at;
      if (OneEffect || f->effect != nullptr) {
        f->effect(rt, *f);
        rt.code.set_position(f->next);
        f = f->next_form;
      } else {
        const Form on = f->run(rt, *f);
        if (on != f->next_form) return on;
        f = on;
      }
    } while (!OneEffect && f != &step);
    count_steps(rt);
    rt.statement_start = step.at;
    if (!(Closed ? step_remembered_loop(rt, step.loop) : repeat_remembered_loop(rt, step.loop)))
      return continue_after(rt, step);
    rt.code.set_position(step.target);
  }
}

TAILRUN_REGCALL Form jump(Runtime& rt, const DecodedStatement& d) { return go_to_target(rt, d); }

TAILRUN_REGCALL Form next(Runtime& rt, const DecodedStatement& d) {
  if (!repeat_remembered_loop(rt, d.loop)) return continue_after(rt, d);
  const Form body = go_to_target(rt, d);
  if (!has_cycle(rt, d)) return body;
  const bool one = d.cycle == 1 && body->effect != nullptr;
  if (d.closed && remembers_top_loop(rt, d.loop))
    return one ? run_loop_cycle<true, true>(rt, d) : run_loop_cycle<false, true>(rt, d);
  return one ? run_loop_cycle<true, false>(rt, d) : run_loop_cycle<false, false>(rt, d);
}

// The arguments into the next frame's slots, then the call from where the
// arguments end.
TAILRUN_REGCALL Form call(Runtime& rt, const DecodedStatement& d) {
  const size_t next = rt.frames.next_slots;
  for (int k = 0; k < d.count; ++k)
    write_next_frame_slot(rt, next, k, value_of(rt, rt.statements.operand_run(d, k)));
  rt.code.set_position(d.next);
  call_routine(rt, d.position);
  return continue_after(rt, d);
}

TAILRUN_REGCALL Form routine_end(Runtime& rt, const DecodedStatement& d) {
  rt.code.set_position(d.next);
  leave_frame(rt);
  return &StatementCache::end_;
}

// A function's result is commonly followed by its routine's end: that runs
// here, as the executor would run it.
inline Form result_then_end(Runtime& rt, const DecodedStatement& d, double v) {
  rt.frames.result_number = v;
  rt.frames.result_is_string = false;
  const Form on = continue_after(rt, d);
  if (on->kind != DecodedKind::RoutineEnd) return on;
  count_steps(rt);
  rt.statement_start = on->at;
  return routine_end(rt, *on);
}

TAILRUN_REGCALL Form result(Runtime& rt, const DecodedStatement& d) {
  return result_then_end(rt, d, value_of(rt, d.value));
}

[[gnu::noinline]] TAILRUN_REGCALL Form out_of_line_result(Runtime& rt, const DecodedStatement& d) {
  return result(rt, d);
}

// A result that is the sum or difference of two operands that are not
// constants (a recursion's `f(n - 1) + f(n - 2)`) applies the operator
// itself: one frame fewer on every level of such a recursion.
template <uint8_t Op>
TAILRUN_REGCALL Form result_of_two(Runtime& rt, const DecodedStatement& d) {
  double v;
  {
    NestingGuard guard(rt);
    count_steps(rt, d.value->op_count);
    const ExprNode* top = d.value->a;
    const double l = top->a->fn(rt, *top->a);
    v = combine_numbers(rt, Op, l, top->b->fn(rt, *top->b));
  }
  return result_then_end(rt, d, v);
}

// A result that is a lone variable or parameter of kind L, read in place
// (eval/run_value.hpp): where the read would need a call, or the nesting
// would pass its limit, the general form runs.
template <Leaf L>
struct LoneResult {
  static TAILRUN_REGCALL Form fn(Runtime& rt, const DecodedStatement& d) {
    double v;
    if (rt.nesting >= NestingGuard::kLimit || !read_in_place<L>(rt, *d.value, v)) [[unlikely]]
      return out_of_line_result(rt, d);
    count_steps(rt, 1);
    return result_then_end(rt, d, v);
  }
};

DecodedFn result_fn(const DecodedStatement& d) {
  if (const DecodedFn lone = by_leaf<LoneResult, DecodedFn>(lone_run_leaf(d.value))) return lone;
  bool right_constant = false;
  const ExprNode* top = top_operator(d.value, right_constant);
  if (top == nullptr || right_constant) return result;
  return top->code == 54 ? result_of_two<54> : top->code == 55 ? result_of_two<55> : result;
}

// As the plain declaration: a local inside a routine unless the scope flag
// is set, else a global; the stream is already past the statement.
TAILRUN_REGCALL Form declare_number(Runtime& rt, const DecodedStatement& d) {
  const VarType t = static_cast<VarType>(d.type);
  rt.code.set_position(d.next);
  if (rt.frames.call_depth > 0 && d.count == 0) {
    check_variable_index(t, d.number);
    declare_local(current_locals(rt), t, d.number, 0);
  } else {
    rt.stores.declare_scalar(t, d.number, d.count, 0);
  }
  return continue_after(rt, d);
}

// `x = x + e` and `x = x - e` where e runs no routine, so the order of
// reading x and evaluating e cannot matter: e is evaluated with the run's
// nesting and steps, then the sum made and stored in place.
template <uint8_t Op, typename T>
[[gnu::always_inline]] inline T sum_of(Runtime& rt, T l, double r) {
  const double v = combine_numbers(rt, Op, l, r);
  if constexpr (std::is_same_v<T, double>)
    return v;
  else
    return trunc32(v);
}

template <bool Local, bool Double, uint8_t Op>
TAILRUN_REGCALL void accumulate(Runtime& rt, const DecodedStatement& d) {
  const size_t pos = static_cast<size_t>(d.position);
  VarStores& stores = Local ? current_locals(rt) : rt.stores.globals;
  TypedStore& store = stores.numeric_store(static_cast<VarType>(d.type));
  using T = std::conditional_t<Double, double, int32_t>;
  double r;
  {
    NestingGuard guard(rt);
    count_steps(rt, d.value->op_count);
    r = d.value->a->b->fn(rt, *d.value->a->b);
  }
  if (uint8_t* bytes = store.bytes_of<T>(pos)) [[likely]] {
    T value;
    std::memcpy(&value, bytes, sizeof(T));
    value = sum_of<Op>(rt, value, r);
    std::memcpy(bytes, &value, sizeof(T));
  } else {
    store.store_at(pos, sum_of<Op>(rt, store.load_at<T>(pos), r));
  }
}

// The same when e is a constant (R None) or read in place: where x or e
// would need a call, or the nesting would pass its limit, the statement runs
// as a plain assignment.
template <bool Local, bool Double, uint8_t Op, Leaf R>
TAILRUN_REGCALL void accumulate_in_place(Runtime& rt, const DecodedStatement& d) {
  using T = std::conditional_t<Double, double, int32_t>;
  const ExprNode* top = d.value->a;
  VarStores* stores = Local ? remembered_locals(rt) : &rt.stores.globals;
  uint8_t* bytes = stores != nullptr ? stores->numeric_store(static_cast<VarType>(d.type))
                                           .bytes_of<T>(static_cast<size_t>(d.position))
                                     : nullptr;
  double r = top->value;
  if (bytes == nullptr || !nests_in_place<Leaf::None, R>(rt) ||
      (R != Leaf::None && !read_in_place<R>(rt, *top->b, r))) [[unlikely]] {
    if constexpr (Double)
      return out_of_line<assign_double<Local>>(rt, d);
    else
      return out_of_line<assign_long<Local>>(rt, d);
  }
  count_steps(rt, d.value->op_count + in_place_steps<R>);
  T value;
  std::memcpy(&value, bytes, sizeof(T));
  value = sum_of<Op>(rt, value, r);
  std::memcpy(bytes, &value, sizeof(T));
}

template <bool Local, bool Double, uint8_t Op>
Straight accumulate_fns(bool right_constant, Leaf element) {
  if (right_constant) return straight<accumulate_in_place<Local, Double, Op, Leaf::None>>();
  // A table's total: a global double summing elements at global longs.
  if constexpr (!Local && Double)
    if (element == Leaf::GlobalLongsElement)
      return straight<accumulate_in_place<false, true, Op, Leaf::GlobalLongsElement>>();
  return straight<accumulate<Local, Double, Op>>();
}

template <bool Local, bool Double>
Straight accumulate_fns(uint8_t op, bool right_constant, Leaf element) {
  return op == 54 ? accumulate_fns<Local, Double, 54>(right_constant, element)
                  : accumulate_fns<Local, Double, 55>(right_constant, element);
}

// The accumulating forms when the statement is one, else none.
template <bool Local>
Straight accumulation(const DecodedStatement& d, VarType t) {
  bool right_constant = false;
  const ExprNode* top = top_operator(d.value, right_constant);
  if (top == nullptr || (top->code != 54 && top->code != 55)) return nullptr;
  if (!reads_variable(top->a, Local, t, d.position)) return nullptr;
  if (!right_constant && !calls_nothing(top->b)) return nullptr;
  const Leaf element = right_constant ? Leaf::None : element_leaf_of(top->b);
  return t == VarType::kDouble ? accumulate_fns<Local, true>(top->code, right_constant, element)
                               : accumulate_fns<Local, false>(top->code, right_constant, element);
}

template <bool Local>
Straight assignment_fns(const DecodedStatement& d) {
  const VarType t = static_cast<VarType>(d.type);
  if (const Straight fns = accumulation<Local>(d, t)) return fns;
  if (t == VarType::kDouble) return straight<assign_double<Local>>();
  if (t == VarType::kLong || t == VarType::kDword) return straight<assign_long<Local>>();
  return straight<assign_variable<Local>>();
}

// The assignments' forms; none for other statements.
Straight straight_fns(DecodedStatement& d, const ExprNode* const* operands) {
  switch (d.kind) {
    case DecodedKind::AssignGlobal:
      return assignment_fns<false>(d);
    case DecodedKind::AssignLocal:
      return assignment_fns<true>(d);
    case DecodedKind::AssignElement:
      return element_assignment_fns(d, operands);
    default:
      return nullptr;
  }
}

// The forms of the other statements.
DecodedFn control_fn(DecodedStatement& d) {
  switch (d.kind) {
    case DecodedKind::AssignGlobal:
    case DecodedKind::AssignLocal:
    case DecodedKind::AssignElement:
      break;
    case DecodedKind::JumpIfZero:
      return conditional_jump_fn(d);
    case DecodedKind::Jump:
      return jump;
    case DecodedKind::For:
      return for_loop;
    case DecodedKind::Next:
      return next;
    case DecodedKind::Call:
      return call;
    case DecodedKind::Result:
      return result_fn(d);
    case DecodedKind::RoutineEnd:
      return routine_end;
    case DecodedKind::Declare:
      return declare_number;
  }
  return nullptr;
}

}  // namespace

void choose_functions(DecodedStatement& d, const ExprNode* const* operands) {
  const Straight fns = straight_fns(d, operands);
  d.run = fns ? fns.run : control_fn(d);
  d.effect = fns.effect;
}

}  // namespace tailrun
