// The value of a compiled expression run (eval/expression_tree.hpp).
#pragma once

#include "calls/frames.hpp"
#include "eval/eval_state.hpp"
#include "eval/expression_tree.hpp"
#include "image/step_budget.hpp"
#include "runtime/runtime.hpp"
#include "store/element_position.hpp"

namespace tailrun {

// The integer a lone long or dword variable reads, a local one when `local`
// (also a run of one, is_lone_long).
inline int32_t lone_long(Runtime& rt, const ExprNode& n, bool local) {
  VarStores& stores = local ? current_locals(rt) : rt.stores.globals;
  return stores.numeric_store(static_cast<VarType>(n.code)).load_at<int32_t>(n.offset);
}

// One or two subscript runs, each a lone long or dword variable (a local one
// where Local0, Local1 say so), as integers. Such runs nest nothing, so one
// nesting test serves them all; they count a step each.
template <int Count, bool Local0, bool Local1>
[[gnu::always_inline]] inline void lone_long_subscripts(Runtime& rt, const ExprNode* first,
                                                        const ExprNode* second, int32_t* at) {
  if (rt.nesting >= NestingGuard::kLimit) NestingGuard overflow(rt);
  count_steps(rt, Count);
  at[0] = lone_long(rt, *first, Local0);
  if constexpr (Count == 2) at[1] = lone_long(rt, *second, Local1);
}

// The value of an element of a double array whose one or two subscripts are
// lone long variables (ExprNode `n` is the element; its subscript runs are
// in its list).
template <int Count, bool Local0, bool Local1>
[[gnu::always_inline]] inline double double_element_of_longs(Runtime& rt, const ExprNode& n) {
  int32_t at[2];
  lone_long_subscripts<Count, Local0, Local1>(rt, n.list[0], n.list[Count - 1], at);
  const int64_t position =
      numeric_element_position(rt.stores, VarType::kDouble, n.index, at, Count);
  return rt.stores.arrays.numeric_store(VarType::kDouble).load<double>(position);
}

// The value of a lone operand of kind L: the one reading of each kind, which
// the operand functions of eval/expression_tree.cpp use too.
template <Leaf L>
[[gnu::always_inline]] inline double leaf_value(Runtime& rt, const ExprNode& n) {
  if constexpr (L == Leaf::GlobalLong || L == Leaf::LocalLong)
    return lone_long(rt, n, L == Leaf::LocalLong);
  if constexpr (L == Leaf::GlobalDouble || L == Leaf::LocalDouble) {
    VarStores& stores = L == Leaf::LocalDouble ? current_locals(rt) : rt.stores.globals;
    return stores.numeric_store(VarType::kDouble).load_at<double>(n.offset);
  }
  if constexpr (L == Leaf::Parameter)  // a long or dword parameter in the frame's own slots
    return round32(read_own_number_slot(rt, n.index));
  return n.fn(rt, n);
}

// --- reads that call nothing ---------------------------------------------------
//
// A form whose every read is one of these calls nothing on its way, so it
// keeps its values in scratch registers and saves none. Each read gives what
// leaf_value gives, or false, with nothing done, where leaf_value would call
// out of line: to find the frame's locals (they are remembered but for the
// first statement after a call), to round a parameter, to read past a store
// or to raise. The form then runs its general form, which does all that.

// The running frame's locals when they are the ones remembered, else null.
inline VarStores* remembered_locals(const Runtime& rt) {
  const Frames& f = rt.frames;
  return f.remembered_depth == f.call_depth ? f.remembered_locals : nullptr;
}

// The long or dword variable of type t at byte `offset`, a local one when `local`.
inline bool long_in_place(const Runtime& rt, VarType t, size_t offset, bool local, int32_t& out) {
  const VarStores* stores = local ? remembered_locals(rt) : &rt.stores.globals;
  return stores != nullptr && stores->numeric_store(t).load_held_at(offset, out);
}

inline bool long_in_place(const Runtime& rt, const ExprNode& n, bool local, int32_t& out) {
  return long_in_place(rt, static_cast<VarType>(n.code), n.offset, local, out);
}

// The subscripts of an element reached in place (reachable_in_place): lone
// long variables at `offsets`, local ones where Local0, Local1 say so.
template <int Count, bool Local0, bool Local1>
[[gnu::always_inline]] inline bool subscripts_in_place(const Runtime& rt, const uint32_t* offsets,
                                                       int32_t* at) {
  return long_in_place(rt, VarType::kLong, offsets[0], Local0, at[0]) &&
         (Count == 1 || long_in_place(rt, VarType::kLong, offsets[1], Local1, at[1]));
}

// Element `n` of a double array at the subscripts `at`; its array number is
// within the table (element_leaf_of).
inline bool double_element_in_place(const Runtime& rt, const ExprNode& n, const int32_t* at,
                                    int count, double& out) {
  constexpr VarType t = VarType::kDouble;
  const ArrayDescriptor& d =
      rt.stores.descriptors[static_cast<size_t>(t)][static_cast<size_t>(n.index)];
  return rt.stores.arrays.numeric_store(t).load_held(element_position_of(d, t, at, count), out);
}

template <Leaf L>
[[gnu::always_inline]] inline bool read_in_place(const Runtime& rt, const ExprNode& n,
                                                 double& out) {
  if constexpr (L == Leaf::GlobalLong || L == Leaf::LocalLong) {
    int32_t v;
    if (!long_in_place(rt, n, L == Leaf::LocalLong, v)) return false;
    out = v;
    return true;
  } else if constexpr (L == Leaf::GlobalDouble || L == Leaf::LocalDouble) {
    const VarStores* stores = L == Leaf::LocalDouble ? remembered_locals(rt) : &rt.stores.globals;
    return stores != nullptr && stores->numeric_store(VarType::kDouble).load_held_at(n.offset, out);
  } else if constexpr (L == Leaf::Parameter) {  // whole already, as round32 finds most
    const double v = read_own_number_slot(rt, n.index);
    const int32_t whole = convert_truncating(v);
    out = whole;
    return whole == v;
  } else if constexpr (L == Leaf::LocalLongElement) {
    int32_t at;
    return subscripts_in_place<1, true, false>(rt, n.subscript_offset, &at) &&
           double_element_in_place(rt, n, &at, 1, out);
  } else if constexpr (L == Leaf::GlobalLongsElement) {
    int32_t at[2];
    return subscripts_in_place<2, false, false>(rt, n.subscript_offset, at) &&
           double_element_in_place(rt, n, at, 2, out);
  } else {
    return false;
  }
}

// An element's subscript runs nest one level below the run that reads it,
// and count a step each.
template <Leaf L>
inline constexpr int in_place_levels =
    L == Leaf::LocalLongElement || L == Leaf::GlobalLongsElement ? 1 : 0;
template <Leaf L>
inline constexpr int in_place_steps = L == Leaf::LocalLongElement
                                          ? 1
                                          : (L == Leaf::GlobalLongsElement ? 2 : 0);

// Chooses Fn<L> for the kind of lone operand `n` is; null for other
// operands, and for doubles unless Doubles.
template <template <Leaf> class Fn, typename F, bool Doubles = true>
F by_leaf(Leaf leaf) {
  switch (leaf) {
    case Leaf::GlobalLong:
      return Fn<Leaf::GlobalLong>::fn;
    case Leaf::LocalLong:
      return Fn<Leaf::LocalLong>::fn;
    case Leaf::Parameter:
      return Fn<Leaf::Parameter>::fn;
    case Leaf::GlobalDouble:
      if constexpr (Doubles) return Fn<Leaf::GlobalDouble>::fn;
      break;
    case Leaf::LocalDouble:
      if constexpr (Doubles) return Fn<Leaf::LocalDouble>::fn;
      break;
    case Leaf::None:
    case Leaf::LocalLongElement:
    case Leaf::GlobalLongsElement:
      break;
  }
  return nullptr;
}
template <template <Leaf> class Fn, typename F, bool Doubles = true>
F by_leaf(const ExprNode* n) {
  return by_leaf<Fn, F, Doubles>(leaf_of(n));
}

// Most roots nest one evaluation and count their steps first (those have
// op_count set): that happens here, inline, before the tree's top node runs.
[[gnu::always_inline]] inline double evaluate_run(Runtime& rt, const ExprNode* root) {
  if (root->op_count == 0) return root->fn(rt, *root);
  NestingGuard guard(rt);
  count_steps(rt, root->op_count);
  return root->a->fn(rt, *root->a);
}

// Chooses Fn<Count, Local0, Local1> for one or two subscript runs that are
// lone long variables; null when they are not.
template <template <int, bool, bool> class Fn, typename F>
F lone_long_fn(int count, const ExprNode* first, const ExprNode* second) {
  bool local0 = false, local1 = false;
  if (count < 1 || count > 2 || !is_lone_long(first, local0)) return nullptr;
  if (count == 1) return local0 ? Fn<1, true, false>::fn : Fn<1, false, false>::fn;
  if (!is_lone_long(second, local1)) return nullptr;
  if (local0) return local1 ? Fn<2, true, true>::fn : Fn<2, true, false>::fn;
  return local1 ? Fn<2, false, true>::fn : Fn<2, false, false>::fn;
}

// A user function whose arguments are in the next frame's slots, as the plain
// reading calls it: the routine runs with the stream after the arguments, its
// result is taken and the outer function's pending result restored.
inline double function_result(Runtime& rt, int64_t after, int64_t entry) {
  Frames& f = rt.frames;
  const double saved_number = f.result_number;
  rt.code.set_position(after);
  call_routine(rt, entry);
  const double result = f.result_number;
  f.result_number = saved_number;
  return result;
}

}  // namespace tailrun
