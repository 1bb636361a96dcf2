#include "eval/expression_tree.hpp"

#include "calls/frames.hpp"
#include "eval/eval_state.hpp"
#include "eval/numeric_operators.hpp"
#include "eval/run_value.hpp"
#include "image/step_budget.hpp"
#include "runtime/runtime.hpp"
#include "store/convert.hpp"
#include "store/element_position.hpp"
#include "store/store_limits.hpp"
#include "store/var_stores.hpp"

namespace tailrun {

namespace {

constexpr int kMaxSubscripts = 8;

inline double eval(Runtime& rt, const ExprNode* n) { return n->fn(rt, *n); }

// An operand run (a subscript or argument) from its root.
inline double run(Runtime& rt, const ExprNode* root) { return evaluate_run(rt, root); }

// --- operands ---------------------------------------------------------------

TAILRUN_REGCALL double constant(Runtime&, const ExprNode& n) { return n.value; }

TAILRUN_REGCALL double global_double(Runtime& rt, const ExprNode& n) {
  return leaf_value<Leaf::GlobalDouble>(rt, n);
}

TAILRUN_REGCALL double global_long(Runtime& rt, const ExprNode& n) {
  return leaf_value<Leaf::GlobalLong>(rt, n);
}

TAILRUN_REGCALL double global_other(Runtime& rt, const ExprNode& n) {
  return read_number(rt.stores.globals, static_cast<VarType>(n.code), n.index);
}

TAILRUN_REGCALL double local_double(Runtime& rt, const ExprNode& n) {
  return leaf_value<Leaf::LocalDouble>(rt, n);
}

TAILRUN_REGCALL double local_long(Runtime& rt, const ExprNode& n) {
  return leaf_value<Leaf::LocalLong>(rt, n);
}

TAILRUN_REGCALL double local_other(Runtime& rt, const ExprNode& n) {
  return read_number(current_locals(rt), static_cast<VarType>(n.code), n.index);
}

// A long or dword parameter in the frame's own slots, the commonest.
TAILRUN_REGCALL double own_long_parameter(Runtime& rt, const ExprNode& n) {
  return leaf_value<Leaf::Parameter>(rt, n);
}

// A by-value parameter as its declared type reads the slot's number.
template <uint8_t Type>
TAILRUN_REGCALL double parameter(Runtime& rt, const ExprNode& n) {
  const double v = read_number_slot(rt, rt.frames.call_depth, n.index);
  if constexpr (Type == 1) return round32(v) & 255;
  if constexpr (Type == 2) return static_cast<int16_t>(round32(v));
  if constexpr (Type == 4) return static_cast<uint16_t>(round32(v));
  if constexpr (Type == 6 || Type == 7) return v;
  return round32(v);
}

// The subscripts in order, the element's place (which raises for a bad array
// or subscript), then its value; Double says the type is known to be double.
template <int Count, bool Double>
TAILRUN_REGCALL double element(Runtime& rt, const ExprNode& n) {
  double at[kMaxSubscripts];
  const int count = Count > 0 ? Count : n.count;
  for (int i = 0; i < count; ++i) at[i] = run(rt, n.list[i]);
  const VarType t = Double ? VarType::kDouble : static_cast<VarType>(n.code);
  const int64_t position = numeric_element_position(rt.stores, t, n.index, at, count);
  if constexpr (Double) return rt.stores.arrays.numeric_store(t).load<double>(position);
  return load_number(rt.stores.arrays.numeric_store(t), t, position);
}

// A double element whose subscripts are lone long variables.
template <int Count, bool Local0, bool Local1>
struct DoubleElementOfLongs {
  static TAILRUN_REGCALL double fn(Runtime& rt, const ExprNode& n) {
    return double_element_of_longs<Count, Local0, Local1>(rt, n);
  }
};

NodeFn element_fn(const FastOp& op) {
  const bool is_double = op.code == static_cast<uint8_t>(VarType::kDouble);
  switch (op.operands) {
    case 1:
      return is_double ? element<1, true> : element<1, false>;
    case 2:
      return is_double ? element<2, true> : element<2, false>;
    default:
      return element<0, false>;
  }
}

// The arguments into the next frame's slots, then the call.
TAILRUN_REGCALL double call(Runtime& rt, const ExprNode& n) {
  const size_t next = rt.frames.next_slots;
  for (int k = 0; k < n.count; ++k) write_next_frame_slot(rt, next, k, run(rt, n.list[k]));
  return function_result(rt, n.after, n.position);
}

// The same with one argument, the commonest. Kept out of line: it is also
// the fallback of the forms that work their argument out in place.
[[gnu::noinline]] TAILRUN_REGCALL double call_one(Runtime& rt, const ExprNode& n) {
  const size_t next = rt.frames.next_slots;
  write_next_frame_slot(rt, next, 0, run(rt, n.list[0]));
  return function_result(rt, n.after, n.position);
}

// --- operators --------------------------------------------------------------

template <uint8_t Op>
TAILRUN_REGCALL double binary(Runtime& rt, const ExprNode& n) {
  const double l = eval(rt, n.a);
  return combine_numbers(rt, Op, l, eval(rt, n.b));
}

// The right operand is a constant: its value is in the node.
template <uint8_t Op>
TAILRUN_REGCALL double binary_constant(Runtime& rt, const ExprNode& n) {
  return combine_numbers(rt, Op, eval(rt, n.a), n.value);
}

// The same with a lone operand on the left, read in place.
template <uint8_t Op>
struct BinaryConstant {
  template <Leaf L>
  struct Left {
    static TAILRUN_REGCALL double fn(Runtime& rt, const ExprNode& n) {
      return combine_numbers(rt, Op, leaf_value<L>(rt, *n.a), n.value);
    }
  };
};

// `mod` by a whole constant other than 0 and -1: the constant needs no
// rounding and the remainder no tests.
TAILRUN_REGCALL double mod_whole(Runtime& rt, const ExprNode& n) {
  return round32(eval(rt, n.a)) % n.whole;
}

TAILRUN_REGCALL double binary_any(Runtime& rt, const ExprNode& n) {
  const double l = eval(rt, n.a);
  return combine_numbers(rt, n.code, l, eval(rt, n.b));
}

TAILRUN_REGCALL double bitwise_not(Runtime& rt, const ExprNode& n) {
  return ~round32(eval(rt, n.a));
}
TAILRUN_REGCALL double negate(Runtime& rt, const ExprNode& n) { return -eval(rt, n.a); }

struct OperatorFns {
  NodeFn both;
  NodeFn right_constant;
  NodeFn (*right_constant_leaf)(const ExprNode* left);  // the form for a lone left operand
};

// Arithmetic has forms for each kind of lone left operand; comparisons,
// which conditional jumps make themselves, do not.
template <uint8_t Op>
NodeFn right_constant_leaf(const ExprNode* left) {
  if constexpr (Op >= 60) return nullptr;
  return by_leaf<BinaryConstant<Op>::template Left, NodeFn>(left);
}

template <uint8_t Op>
constexpr OperatorFns fns_of() {
  return {binary<Op>, binary_constant<Op>, right_constant_leaf<Op>};
}

// The operators common enough to have functions of their own.
OperatorFns operator_fns(uint8_t code) {
  switch (code) {
    case 54:
      return fns_of<54>();
    case 55:
      return fns_of<55>();
    case 56:
      return fns_of<56>();
    case 57:
      return fns_of<57>();
    case 59:
      return fns_of<59>();
    case 60:
      return fns_of<60>();
    case 61:
      return fns_of<61>();
    case 62:
      return fns_of<62>();
    case 63:
      return fns_of<63>();
    case 64:
      return fns_of<64>();
    case 65:
      return fns_of<65>();
    default:
      return {binary_any, nullptr, nullptr};
  }
}

// --- roots ------------------------------------------------------------------

// A run of one variable or constant: the nesting test of the evaluation it
// stands for, which nests nothing, and its one step.
template <NodeFn Operand>
TAILRUN_REGCALL double single_root(Runtime& rt, const ExprNode& n) {
  if (rt.nesting >= NestingGuard::kLimit) NestingGuard overflow(rt);
  count_steps(rt, 1);
  return Operand(rt, n);
}

// Any other run nests one evaluation and counts its steps first.
TAILRUN_REGCALL double guarded_root(Runtime& rt, const ExprNode& n) {
  NestingGuard guard(rt);
  count_steps(rt, n.op_count);
  return eval(rt, n.a);
}

// A run evaluated on the stack machine.
TAILRUN_REGCALL double stack_run(Runtime& rt, const ExprNode& n) {
  return rt.expressions.evaluate_pure(rt, n.run);
}

// --- calls whose argument is worked out in place -----------------------------

// A call whose one argument is a long parameter plus or minus a constant (a
// recursion's f(n - 1)) works the argument out itself. Where the parameter is
// not whole or the nesting is at its limit, the general form runs.
template <uint8_t Op>
TAILRUN_REGCALL double call_one_step(Runtime& rt, const ExprNode& n) {
  const ExprNode* root = n.list[0];
  const ExprNode* top = root->a;
  double p;
  if (rt.nesting >= NestingGuard::kLimit || !read_in_place<Leaf::Parameter>(rt, *top->a, p))
      [[unlikely]]
    return call_one(rt, n);
  count_steps(rt, root->op_count);
  write_next_frame_slot(rt, rt.frames.next_slots, 0, combine_numbers(rt, Op, p, top->value));
  return function_result(rt, n.after, n.position);
}

// The form of a call with one argument, whose run is `argument`.
NodeFn call_one_fn(const ExprNode* argument) {
  if (argument->fn != guarded_root) return call_one;
  const NodeFn top = argument->a->fn;
  if (top == BinaryConstant<54>::Left<Leaf::Parameter>::fn) return call_one_step<54>;
  if (top == BinaryConstant<55>::Left<Leaf::Parameter>::fn) return call_one_step<55>;
  return call_one;
}

bool is_call(NodeFn fn) {
  return fn == call || fn == call_one || fn == call_one_step<54> || fn == call_one_step<55>;
}

NodeFn operand_fn(const FastOp& op) {
  switch (op.kind) {
    case FastOpKind::Constant:
      return constant;
    case FastOpKind::GlobalDouble:
      return global_double;
    case FastOpKind::GlobalLong:
      return global_long;
    case FastOpKind::Global:
      return global_other;
    case FastOpKind::LocalDouble:
      return local_double;
    case FastOpKind::LocalLong:
      return local_long;
    case FastOpKind::Local:
      return local_other;
    case FastOpKind::Parameter:
      switch (op.code) {
        case 1:
          return parameter<1>;
        case 2:
          return parameter<2>;
        case 4:
          return parameter<4>;
        case 6:
        case 7:
          return parameter<7>;
        default:
          return op.index >= 0 && op.index < kSlotsPerFrame ? own_long_parameter : parameter<3>;
      }
    case FastOpKind::Element:
      return element_fn(op);
    case FastOpKind::Call:
      return op.operands == 1 ? call_one : call;
    case FastOpKind::Builtin:
      return op.node->fn;
    case FastOpKind::Operator:
      break;
  }
  return nullptr;
}

// The root form of a lone operand's function.
NodeFn single_root_fn(NodeFn fn) {
  if (fn == constant) return single_root<constant>;
  if (fn == global_double) return single_root<global_double>;
  if (fn == global_long) return single_root<global_long>;
  if (fn == global_other) return single_root<global_other>;
  if (fn == local_double) return single_root<local_double>;
  if (fn == local_long) return single_root<local_long>;
  if (fn == local_other) return single_root<local_other>;
  if (fn == parameter<1>) return single_root<parameter<1>>;
  if (fn == parameter<2>) return single_root<parameter<2>>;
  if (fn == parameter<4>) return single_root<parameter<4>>;
  if (fn == parameter<7>) return single_root<parameter<7>>;
  if (fn == parameter<3>) return single_root<parameter<3>>;
  if (fn == own_long_parameter) return single_root<own_long_parameter>;
  return nullptr;  // elements and calls nest
}

}  // namespace

const ExprNode* top_operator(const ExprNode* root, bool& right_constant) {
  if (root->fn != guarded_root) return nullptr;
  const ExprNode* top = root->a;
  const OperatorFns fns = operator_fns(top->code);
  if (fns.right_constant == nullptr) return nullptr;  // not one with functions of its own
  if (top->fn != fns.both && top->fn != fns.right_constant &&
      (top->fn == nullptr || top->fn != fns.right_constant_leaf(top->a)))
    return nullptr;
  right_constant = top->fn != fns.both;
  return top;
}

bool reads_variable(const ExprNode* n, bool local, VarType t, int64_t position) {
  if (n->position != position) return false;
  if (t == VarType::kDouble) return n->fn == (local ? local_double : global_double);
  if (t == VarType::kLong || t == VarType::kDword)
    return n->fn == (local ? local_long : global_long) && n->code == static_cast<uint8_t>(t);
  return false;
}

Leaf leaf_of(const ExprNode* n) {
  return n->fn == global_long          ? Leaf::GlobalLong
         : n->fn == global_double      ? Leaf::GlobalDouble
         : n->fn == local_long         ? Leaf::LocalLong
         : n->fn == local_double       ? Leaf::LocalDouble
         : n->fn == own_long_parameter ? Leaf::Parameter
                                       : Leaf::None;
}

Leaf lone_run_leaf(const ExprNode* root) {
  return root->fn == single_root<global_long>          ? Leaf::GlobalLong
         : root->fn == single_root<global_double>      ? Leaf::GlobalDouble
         : root->fn == single_root<local_long>         ? Leaf::LocalLong
         : root->fn == single_root<local_double>       ? Leaf::LocalDouble
         : root->fn == single_root<own_long_parameter> ? Leaf::Parameter
                                                       : Leaf::None;
}

Leaf element_leaf_of(const ExprNode* n) {
  const Leaf leaf = n->fn == DoubleElementOfLongs<1, true, false>::fn    ? Leaf::LocalLongElement
                    : n->fn == DoubleElementOfLongs<2, false, false>::fn ? Leaf::GlobalLongsElement
                                                                         : Leaf::None;
  return leaf != Leaf::None && reachable_in_place(n->index, n->list, n->count) ? leaf : Leaf::None;
}

bool reachable_in_place(int32_t number, const ExprNode* const* subscripts, int count) {
  if (number < 0 || number > kMaxArrayNumber) return false;
  for (int k = 0; k < count; ++k)
    if (subscripts[k]->code != static_cast<uint8_t>(VarType::kLong)) return false;
  return true;
}

bool is_lone_long(const ExprNode* root, bool& local) {
  local = root->fn == single_root<local_long>;
  return local || root->fn == single_root<global_long>;
}

bool calls_nothing(const ExprNode* n) {
  if (is_call(n->fn) || n->fn == stack_run) return false;
  if (n->a != nullptr && !calls_nothing(n->a)) return false;
  if (n->b != nullptr && !calls_nothing(n->b)) return false;
  if (n->list != nullptr)
    for (int k = 0; k < n->count; ++k)
      if (!calls_nothing(n->list[k])) return false;
  return true;
}

const ExprNode* ExpressionTrees::operand(const FastOp& op, const ExprNode* const* list) {
  if (op.kind == FastOpKind::Builtin) return op.node;  // compiled with its arguments
  ExprNode& n = make();
  n.fn = operand_fn(op);
  if (n.fn == call_one) n.fn = call_one_fn(list[0]);
  if (op.kind == FastOpKind::Element && op.code == static_cast<uint8_t>(VarType::kDouble))
    if (const NodeFn fn = lone_long_fn<DoubleElementOfLongs, NodeFn>(
            op.operands, list[0], op.operands > 1 ? list[1] : nullptr)) {
      n.fn = fn;
      for (int k = 0; k < op.operands; ++k)
        n.subscript_offset[k] = static_cast<uint32_t>(list[k]->offset);
    }
  n.list = list;
  n.value = op.value;
  n.position = op.position;
  n.offset = static_cast<size_t>(op.position);
  n.after = op.after;
  n.code = op.code;
  n.count = op.operands;
  n.index = op.index;
  return &n;
}

const ExprNode* ExpressionTrees::op_node(uint8_t code, const ExprNode* l, const ExprNode* r) {
  ExprNode& n = make();
  const OperatorFns fns = operator_fns(code);
  n.code = code;
  n.a = l;
  n.b = r;
  n.fn = fns.both;
  if (r->fn == constant && fns.right_constant != nullptr) {
    const NodeFn leaf_form = fns.right_constant_leaf(l);
    n.fn = leaf_form != nullptr ? leaf_form : fns.right_constant;
    n.value = r->value;
    const bool whole = fits_int32(r->value) && r->value == static_cast<int32_t>(r->value);
    if (code == 59 && whole && r->value != 0 && r->value != -1) {
      n.fn = mod_whole;
      n.whole = static_cast<int32_t>(r->value);
    }
  }
  return &n;
}

const ExprNode* ExpressionTrees::unary_node(uint8_t code, const ExprNode* operand) {
  ExprNode& n = make();
  n.code = code;
  n.a = operand;
  n.fn = code == 53 ? bitwise_not : negate;
  return &n;
}

const ExprNode* ExpressionTrees::root(uint32_t, const FastRun& r, const ExprNode* tree) {
  if (r.op_count == 1) {
    if (const NodeFn fn = single_root_fn(tree->fn)) {
      ExprNode& n = make();
      n = *tree;
      n.fn = fn;
      return &n;
    }
  }
  ExprNode& n = make();
  n.fn = guarded_root;
  n.a = tree;
  n.op_count = r.op_count;
  return &n;
}

const ExprNode* ExpressionTrees::stack_root(uint32_t run) {
  ExprNode& n = make();
  n.fn = stack_run;
  n.run = run;
  return &n;
}

}  // namespace tailrun
