#include "eval/expression_cache.hpp"

#include <algorithm>
#include <cstring>

#include "base/numeric.hpp"
#include "calls/frames.hpp"
#include "eval/eval_state.hpp"
#include "eval/numeric_operators.hpp"
#include "eval/run_value.hpp"
#include "eval/tokens.hpp"
#include "image/image_reader.hpp"
#include "image/step_budget.hpp"
#include "runtime/runtime.hpp"
#include "store/convert.hpp"
#include "store/element_position.hpp"
#include "store/var_stores.hpp"

namespace tailrun {

namespace {

constexpr size_t kMaxRunOps = 4096;
constexpr int kMaxSubscripts = 8;
constexpr int kMaxDecodeDepth = 16;  // deeper operands are read the plain way

bool is_numeric_code(uint8_t type) { return type >= 1 && type <= 7; }
bool is_unary(uint8_t op) { return op == 53 || op == 73; }

// Decodes the numeric constant after its tag; false for a string or unknown
// type, or one that runs past the image.
bool decode_constant(ImageReader& d, FastOp& op) {
  if (!d.has(1)) return false;
  const uint8_t type = d.take<uint8_t>();
  static constexpr int8_t kWidth[] = {-1, 1, 2, 4, 2, 4, 4, 8};
  if (!is_numeric_code(type) || !d.has(kWidth[type])) return false;
  switch (type) {
    case 1:
      op.value = d.take<uint8_t>();
      break;
    case 2:
      op.value = d.take<int16_t>();
      break;
    case 3:
    case 5:
      op.value = d.take<int32_t>();
      break;
    case 4:
      op.value = d.take<uint16_t>();
      break;
    case 6:
      op.value = d.take<float>();
      break;
    default:
      op.value = d.take<double>();
      break;
  }
  op.kind = FastOpKind::Constant;
  return true;
}

// A numeric global or local scalar with an index the plain reading accepts,
// specialised for the two commonest types.
bool decode_variable(ImageReader& d, FastOp& op, bool local) {
  if (!d.has(3)) return false;
  op.code = d.take<uint8_t>();
  op.index = d.take<int16_t>();
  if (!is_numeric_code(op.code) || op.index < 0) return false;
  const VarType t = static_cast<VarType>(op.code);
  op.position = variable_position(t, op.index);
  if (t == VarType::kDouble)
    op.kind = local ? FastOpKind::LocalDouble : FastOpKind::GlobalDouble;
  else if (t == VarType::kLong || t == VarType::kDword)
    op.kind = local ? FastOpKind::LocalLong : FastOpKind::GlobalLong;
  else
    op.kind = local ? FastOpKind::Local : FastOpKind::Global;
  return true;
}

bool decode_parameter(ImageReader& d, FastOp& op) {
  if (!d.has(2)) return false;
  op.code = d.take<uint8_t>();
  op.index = d.take<uint8_t>();
  op.kind = FastOpKind::Parameter;
  return is_numeric_code(op.code);
}

double parameter_value(const Runtime& rt, uint8_t type, int slot) {
  const double v = read_number_slot(rt, rt.frames.call_depth, slot);
  switch (type) {
    case 1:
      return round32(v) & 255;
    case 2:
      return static_cast<int16_t>(round32(v));
    case 4:
      return static_cast<uint16_t>(round32(v));
    case 6:
    case 7:
      return v;
    default:
      return round32(v);
  }
}

// Whether the token at `at` can start a text: a string variable or
// constant, or a built-in function.
bool is_text_start(const std::vector<uint8_t>& bytes, int64_t at) {
  if (at < 0 || at > static_cast<int64_t>(bytes.size()) - 2) return false;
  const uint8_t tag = bytes[static_cast<size_t>(at)];
  if (tag == kTagBuiltin) return true;
  return (tag == kTagVariable || tag == kTagLocal || tag == kTagConstant) &&
         bytes[static_cast<size_t>(at) + 1] == static_cast<uint8_t>(VarType::kString);
}

// Stack effect of an op: how many values it needs and what it leaves.
int needed(const FastOp& op) {
  if (op.kind != FastOpKind::Operator) return 0;
  return is_unary(op.code) ? 1 : 2;
}
int change(const FastOp& op) {
  if (op.kind != FastOpKind::Operator) return 1;
  return is_unary(op.code) ? 0 : -1;
}

}  // namespace

// Decodes `count` operands that are each a whole pure run, from `position`
// on; moves `position` past them.
bool ExpressionCache::decode_operand_runs(Runtime& rt, int64_t& position, int count,
                                          std::vector<uint32_t>& operand_runs) {
  if (decode_depth_ >= kMaxDecodeDepth) return false;
  for (int i = 0; i < count; ++i) {
    ++decode_depth_;
    const uint32_t run = run_index_at(rt, position);
    --decode_depth_;
    if (run == 0 || !runs_[run - 1].pure) return false;
    operand_runs.push_back(run - 1);
    position = runs_[run - 1].end;
  }
  return true;
}

FastRun ExpressionCache::decode(Runtime& rt, int64_t position) {
  const std::vector<uint8_t>& bytes = rt.code.bytes();
  ImageReader d(bytes, position);
  std::vector<FastOp> ops;
  std::vector<uint32_t> operand_runs;
  FastRun run;
  // A run starts with a push, so its operators always find the numeric mode.
  // It is pure while the stack it starts empty never runs short or over.
  bool pure = true;
  int depth = 0;
  while (ops.size() < kMaxRunOps) {
    const int64_t token_start = d.position();
    if (!ops.empty() && d.has(1) && d.peek() == kEndTag) {
      run.ends_expression = true;
      d.take<uint8_t>();
      break;
    }
    FastOp op{};
    bool simple = false;
    if (d.has(1)) {
      const uint8_t tag = d.take<uint8_t>();
      switch (tag) {
        case kTagConstant:
          simple = decode_constant(d, op);
          break;
        case kTagVariable:
          simple = decode_variable(d, op, false);
          break;
        case kTagLocal:
          simple = decode_variable(d, op, true);
          break;
        case kTagParameter:
          simple = decode_parameter(d, op);
          break;
        case kTagArrayElement: {
          // An element whose subscripts are pure runs: their ends are known.
          if (!d.has(4)) break;
          op.kind = FastOpKind::Element;
          op.code = d.take<uint8_t>();
          op.index = d.take<int16_t>();
          const int count = std::max<int>(d.take<uint8_t>(), 1);
          if (!is_numeric_code(op.code) || count > kMaxSubscripts) break;
          op.operands = static_cast<uint8_t>(count);
          op.first = static_cast<uint32_t>(operand_runs.size());
          int64_t at = d.position();
          simple = decode_operand_runs(rt, at, count, operand_runs);
          d.set_position(at);
          break;
        }
        case kTagCall: {
          // A function with a numeric result and arguments by value that are
          // pure runs, not followed by a continuation block.
          if (!d.has(6)) break;
          op.kind = FastOpKind::Call;
          op.code = d.take<uint8_t>();
          op.operands = d.take<uint8_t>();
          op.position = d.take<int32_t>();
          if (op.code < 2 || op.code > 8 || op.operands > kSlotsPerFrame) break;
          op.first = static_cast<uint32_t>(operand_runs.size());
          simple = true;
          for (int k = 0; k < op.operands && simple; ++k) {
            if (!d.has(1)) {
              simple = false;
              break;
            }
            const uint8_t type = d.take<uint8_t>();
            int64_t at = d.position();
            simple = !(type == 9 || type >= 13) && decode_operand_runs(rt, at, 1, operand_runs);
            d.set_position(at);
          }
          op.after = d.position();
          simple = simple && d.has(1) && d.peek() != kContinuationMarker;
          break;
        }
        case kTagBuiltin:
          // A numeric built-in on texts whose arguments compile.
          if (!d.has(1)) break;
          op.kind = FastOpKind::Builtin;
          op.node = texts_.number_call(rt, *this, d, d.take<uint8_t>());
          op.position = token_start;
          simple = op.node != nullptr;
          break;
        default:
          // Numeric operators; the character-at operator turns the mode to text.
          op.kind = FastOpKind::Operator;
          op.code = tag;
          simple = tag >= 50 && tag <= 74 && !ops.empty();
          break;
      }
    }
    if (!simple && is_text_start(bytes, token_start)) {
      // Two texts compared among the numbers: one op that pushes the result.
      d.set_position(token_start);
      op = FastOp{};
      op.kind = FastOpKind::Builtin;
      op.node = texts_.comparison(rt, *this, d);
      op.position = token_start;
      simple = op.node != nullptr;
      if (simple) op.operands = op.node->count;
    }
    if (!simple) {
      d.set_position(token_start);
      break;
    }
    if (depth < needed(op)) pure = false;
    depth += change(op);
    if (depth > kEvalStackCapacity) pure = false;
    ops.push_back(op);
  }
  run.end = d.position();
  run.pure = pure && run.ends_expression;
  run.op_count = static_cast<uint16_t>(ops.size());
  // The operands' own runs were appended while decoding; this run's ops and
  // operand entries follow them.
  const uint32_t operand_base = static_cast<uint32_t>(operand_runs_.size());
  for (FastOp& op : ops)
    if (op.kind == FastOpKind::Element || op.kind == FastOpKind::Call) op.first += operand_base;
  operand_runs_.insert(operand_runs_.end(), operand_runs.begin(), operand_runs.end());
  run.first_op = static_cast<uint32_t>(ops_.size());
  ops_.insert(ops_.end(), ops.begin(), ops.end());
  return run;
}

void ExpressionCache::clear() {
  run_index_.clear();
  runs_.clear();
  ops_.clear();
  operand_runs_.clear();
  trees_.clear();
  texts_.clear();
}

uint32_t ExpressionCache::run_index_at(Runtime& rt, int64_t position) {
  if (!enabled_) return 0;
  if (run_index_.size() != static_cast<size_t>(rt.code.size())) {
    clear();
    run_index_.assign(static_cast<size_t>(rt.code.size()), 0);
  }
  if (position < 0 || static_cast<uint64_t>(position) >= run_index_.size()) return 0;
  uint32_t& slot = run_index_[static_cast<size_t>(position)];
  if (slot == 0) {
    FastRun run = decode(rt, position);
    if (run.op_count == 0 && is_text_start(rt.code.bytes(), position)) {
      ImageReader d(rt.code.bytes(), position);
      run.text = texts_.expression(rt, *this, d);
      if (run.text != nullptr) run.text_end = d.position();
    }
    const uint32_t id = static_cast<uint32_t>(runs_.size()) + 1;
    // The operands' runs were decoded first, so their trees are there.
    if (run.pure)
      run.tree = trees_.build(id, run, &ops_[run.first_op],
                              [this](uint32_t k) { return runs_[operand_runs_[k]].tree; });
    runs_.push_back(run);
    run_index_[static_cast<size_t>(position)] = id;
  }
  return run_index_[static_cast<size_t>(position)];
}

const ExprNode* ExpressionCache::number_root(Runtime& rt, int64_t position, int64_t& end) {
  if (decode_depth_ >= kMaxDecodeDepth) return nullptr;
  ++decode_depth_;
  const uint32_t id = run_index_at(rt, position);
  --decode_depth_;
  if (id == 0 || !runs_[id - 1].pure || !calls_nothing(runs_[id - 1].tree)) return nullptr;
  end = runs_[id - 1].end;
  return runs_[id - 1].tree;
}

// Element and call ops are copied first: a call may decode new runs, which
// moves the ops.
double ExpressionCache::element_value(Runtime& rt, const FastOp& element) {
  const FastOp op = element;
  double at[kMaxSubscripts];
  for (int i = 0; i < op.operands; ++i) at[i] = run_value(rt, runs_[operand_runs_[op.first + i]]);
  const VarType t = static_cast<VarType>(op.code);
  const int64_t position = numeric_element_position(rt.stores, t, op.index, at, op.operands);
  return load_number(rt.stores.arrays.numeric_store(t), t, position);
}

// The arguments into the next frame's slots, then the call.
double ExpressionCache::call_value(Runtime& rt, const FastOp& call) {
  const FastOp op = call;
  const size_t next = rt.frames.next_slots;
  for (int k = 0; k < op.operands; ++k)
    write_next_frame_slot(rt, next, k, run_value(rt, runs_[operand_runs_[op.first + k]]));
  return function_result(rt, op.after, op.position);
}

inline double ExpressionCache::operand(Runtime& rt, const FastOp& op) {
  switch (op.kind) {
    case FastOpKind::Constant:
      return op.value;
    case FastOpKind::GlobalDouble:
      return rt.stores.globals.numeric_store(VarType::kDouble).load<double>(op.position);
    case FastOpKind::GlobalLong:
      return rt.stores.globals.numeric_store(static_cast<VarType>(op.code))
          .load<int32_t>(op.position);
    case FastOpKind::Global:
      return read_number(rt.stores.globals, static_cast<VarType>(op.code), op.index);
    case FastOpKind::LocalDouble:
      return current_locals(rt).numeric_store(VarType::kDouble).load<double>(op.position);
    case FastOpKind::LocalLong:
      return current_locals(rt)
          .numeric_store(static_cast<VarType>(op.code))
          .load<int32_t>(op.position);
    case FastOpKind::Local:
      return read_number(current_locals(rt), static_cast<VarType>(op.code), op.index);
    case FastOpKind::Parameter:
      return parameter_value(rt, op.code, op.index);
    case FastOpKind::Element:
      return element_value(rt, op);
    case FastOpKind::Call:
      return call_value(rt, op);
    case FastOpKind::Builtin:
      return op.node->fn(rt, *op.node);
    case FastOpKind::Operator:
      break;
  }
  return 0;
}

int64_t ExpressionCache::replay(Runtime& rt, EvalState& s, const FastRun& run) {
  const uint32_t end = run.first_op + run.op_count;
  for (uint32_t i = run.first_op; i < end; ++i) {
    const FastOp& op = ops_[i];  // not used after a call, which may move it
    if (op.kind == FastOpKind::Operator) {
      apply_numeric_operator(rt, s, op.code);
    } else if (op.kind == FastOpKind::Builtin && s.sc + op.operands > kEvalStackCapacity) {
      count_steps(rt, -int64_t{end - i});  // the plain reading counts them
      return op.position;
    } else {
      s.push_number(operand(rt, op));
    }
  }
  return -1;
}

double ExpressionCache::run_value(Runtime& rt, const FastRun& run) {
  return evaluate_run(rt, run.tree);
}

double ExpressionCache::evaluate_pure(Runtime& rt, const FastRun& run) {
  NestingGuard guard(rt);  // as the plain evaluation nests
  count_steps(rt, run.op_count);
  double stack[kEvalStackCapacity];
  int n = 0;
  for (uint32_t i = run.first_op; i < run.first_op + run.op_count; ++i) {
    const FastOp& op = ops_[i];  // not used after a call, which may move it
    if (op.kind != FastOpKind::Operator) {
      stack[n++] = operand(rt, op);
    } else if (op.code == 53) {
      stack[n - 1] = ~round32(stack[n - 1]);
    } else if (op.code == 73) {
      stack[n - 1] = -stack[n - 1];
    } else {
      --n;
      stack[n - 1] = combine_numbers(rt, op.code, stack[n - 1], stack[n]);
    }
  }
  return stack[0];
}

}  // namespace tailrun
