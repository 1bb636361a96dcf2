#include "eval/evaluator.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "base/error.hpp"
#include "base/numeric.hpp"
#include "calls/frames.hpp"
#include "eval/builtin_args.hpp"
#include "eval/builtins.hpp"
#include "eval/expression_cache.hpp"
#include "eval/numeric_operators.hpp"
#include "eval/operands.hpp"
#include "eval/tokens.hpp"
#include "image/step_budget.hpp"

namespace tailrun {

namespace {

[[noreturn]] void stack_overflow() { raise("Expression too complex: more than 32 pending values"); }

// Binary numeric operators: apply the underflow rule, then combine l and r.
// Returns false when the operator found no left operand.
inline bool pop_pair(EvalState& s) {
  if (s.nc > 0) --s.nc;
  return s.nc > 0;
}

// Every occurrence of `part` removed from `text`, scanning from the left again
// after each removal. Removing the leftmost occurrence each time gives what one
// pass gives that keeps the bytes read so far and drops `part` as soon as they
// end with it. The pass tracks how long a start of `part` they end with, by the
// prefix function of `part`, so its time grows with the lengths and not with
// their product, as rescanning from the left would.
void remove_all(std::string& text, std::string_view part) {
  if (part.empty() || text.find(part) == std::string::npos) return;
  const size_t m = part.size();
  std::vector<uint32_t> border(m, 0);  // longest proper border of part[0..i]
  for (size_t i = 1, k = 0; i < m; ++i) {
    while (k > 0 && part[i] != part[k]) k = border[k - 1];
    if (part[i] == part[k]) ++k;
    border[i] = static_cast<uint32_t>(k);
  }
  std::string kept;
  std::vector<uint32_t> matched;  // matched[j]: the start of part that kept[0..j] ends with
  kept.reserve(text.size());
  matched.reserve(text.size());
  for (const char ch : text) {
    size_t k = matched.empty() ? 0 : matched.back();
    while (k > 0 && ch != part[k]) k = border[k - 1];
    if (ch == part[k]) ++k;
    kept.push_back(ch);
    matched.push_back(static_cast<uint32_t>(k));
    if (k == m) {
      kept.resize(kept.size() - m);
      matched.resize(matched.size() - m);
    }
  }
  text.swap(kept);
}

void apply_string_operator(EvalState& s, uint8_t op) {
  switch (op) {
    case 54:  // concatenation
      if (s.sc >= 2) {
        // A left operand that refers to a variable keeps referring to it:
        // the right one goes after it, and the variable is not copied.
        std::string& left = s.str[s.sc - 2];
        if (s.ref[s.sc - 1] != nullptr) left += *s.ref[s.sc - 1];
        left += s.str[s.sc - 1];
        --s.sc;
      }
      return;
    case 55:  // removal
      if (s.sc > 0) --s.sc;
      if (s.sc > 0) remove_all(s.own(s.sc - 1), s.text(s.sc));
      return;
    case 60:
    case 61:
    case 62:
    case 63:
    case 64:
    case 65: {
      s.mode = ResultKind::Number;
      if (s.sc > 0) --s.sc;
      if (s.sc == 0) return;
      --s.sc;
      const std::string_view left = s.text(s.sc);
      const int c = left.compare(s.text(s.sc + 1));  // byte-wise, unsigned
      s.push_number(comparison_holds(op, c) ? -1 : 0);
      return;
    }
    case 75:  // character at: acts on one number and one string
      s.apply_char_at();
      return;
    default:
      return;  // numeric-only operators leave both stacks alone in string mode
  }
}

void read_constant(Runtime& rt, EvalState& s) {
  CodeStream& c = rt.code;
  switch (c.u8()) {
    case 0: {
      int16_t length = 0;
      c.read(length);
      if (length > 2048) raise("String constant longer than 2048 bytes");
      s.push_string(c.read_text(length));  // a negative length reads as empty
      return;
    }
    case 1:
      s.push_number(c.u8());
      return;
    case 2:
      s.push_number(c.i16());
      return;
    case 3:
    case 5:
      s.push_number(c.i32());
      return;
    case 4:
      s.push_number(c.u16());
      return;
    case 6: {
      float f = 0;
      c.read(f);
      s.push_number(f);
      return;
    }
    case 7: {
      double d = 0;
      c.read(d);
      s.push_number(d);
      return;
    }
    default:
      return;  // other type bytes push nothing
  }
}

// One pool of stacks per nesting level, so nested evaluations reuse the string
// buffers of earlier ones instead of allocating.
EvalState& acquire_state(Runtime& rt) {
  auto& pool = rt.eval_pool;
  if (rt.eval_depth >= static_cast<int>(pool.size())) pool.push_back(std::make_unique<EvalState>());
  EvalState& s = *pool[rt.eval_depth];
  s.nc = s.sc = 0;
  s.num[0] = 0;  // the end of an evaluation reads the bottom slots whatever the counts
  s.str[0].clear();
  s.ref[0] = nullptr;
  s.mode = ResultKind::String;
  s.level = rt.eval_depth;
  return s;
}

// What the end of an evaluation may hand over without copying a variable.
struct InPlace {
  const std::string* target = nullptr;  // a variable the result may start with
  bool view = false;                    // the result may be any variable alone
  const std::string* result = nullptr;  // the variable the result starts with, if any
};

ResultKind evaluate_in(Runtime& rt, double& number, std::string& text, InPlace* in_place) {
  number = 0;
  text.clear();
  CodeStream& c = rt.code;
  // A whole expression of simple numeric tokens, decoded once.
  if (const FastRun* found = rt.expressions.run_at(rt, c.position()); found && found->pure) {
    const FastRun run = *found;
    number = rt.expressions.run_value(rt, run);
    c.set_position(run.end);
    return ResultKind::Number;
  }
  NestingGuard guard(rt);
  EvalState& s = acquire_state(rt);
  s.number_out = &number;
  s.text_out = &text;
  ++rt.eval_depth;
  struct DepthRestore {
    Runtime& rt;
    ~DepthRestore() { --rt.eval_depth; }
  } restore{rt};
  // The target of an assignment is forgotten as soon as code runs that could
  // change or move variables: the state is listed for that.
  s.target = in_place != nullptr ? in_place->target : nullptr;
  if (s.target != nullptr) s.list_in(rt);

  uint8_t tag = 0;
  for (;;) {
    // Runs of simple tokens replay their decoded form; the rest is read here.
    if (const FastRun* found = rt.expressions.run_at(rt, c.position())) {
      const FastRun run = *found;
      int64_t stop = -1;
      if (run.op_count > 0) {
        count_steps(rt, run.op_count);
        stop = rt.expressions.replay(rt, s, run);
        c.set_position(stop < 0 ? run.end : stop);
      }
      if (stop < 0 && run.ends_expression) break;
    }
    if (!c.read(tag) || tag == kEndTag) break;
    count_steps(rt);
    switch (tag) {
      case kTagConstant:
        read_constant(rt, s);
        break;
      case kTagBuiltin:
        call_builtin(rt, s, c.u8());
        break;
      case kTagVariable:
      case kTagArrayElement:
      case kTagParameter:
      case kTagLocal:
      case kTagCall:
      case kTagVarArgCall:
      case kTagIndirectCall:
      case kTagIndirectVarArgCall:
      case kTagLibraryCall:
      case kTagObjectMember:
      case kTagObjectArrayMember:
      case kTagStructField:
      case kTagStructArrayField:
      case kTagStructSize:
      case kTagStructAddress:
      case kTagStructArrayAddress:
        read_operand(rt, s, tag);
        break;
      default:
        if (tag >= 50 && tag <= 75) {
          if (s.mode == ResultKind::String)
            apply_string_operator(s, tag);
          else
            apply_numeric_operator(rt, s, tag);
        }
        break;  // unknown tags are skipped
    }
  }
  if (s.mode == ResultKind::Number) {
    number = s.num[0];
    return ResultKind::Number;
  }
  // The bottom slot is read whatever the count.
  const std::string* variable = s.ref[0];
  if (variable == nullptr) {
    text.swap(s.str[0]);
  } else if (in_place != nullptr &&
             (variable == s.target || (in_place->view && s.str[0].empty()))) {
    in_place->result = variable;
    text.swap(s.str[0]);
  } else {
    text.assign(*variable);
    text += s.str[0];
  }
  return ResultKind::String;
}

}  // namespace

double power(double base, double exponent) {
  if (exponent == 0) return 1;
  if (std::trunc(exponent) == exponent && std::fabs(exponent) < 2147483647.0) {
    // Repeated squaring, as integral powers are defined; negative bases allowed.
    int64_t n = static_cast<int64_t>(std::fabs(exponent));
    double result = 1, factor = base;
    while (n > 0) {
      if (n & 1) result *= factor;
      factor *= factor;
      n >>= 1;
    }
    if (exponent < 0) {
      if (result == 0) raise(kFloatDivByZero);
      result = 1 / result;
    }
    return checked_result(result);
  }
  if (base == 0) raise(kFloatDivByZero);
  if (base < 0) raise("");  // the invalid-argument error carries no message
  return checked_result(std::exp(exponent * std::log(base)));
}

// The search may take 2^31 rounds; in budgeted builds it charges one step
// for every 4096 of them.
int32_t modular_inverse(Runtime& rt, int32_t a, int32_t m) {
  if (m <= 0) return m - 1;
  for (int32_t k = m - 1; k >= 0; --k) {
    if ((k & 4095) == 0) count_steps(rt);
    int32_t product = static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(k));
    if (product % m == 1) return k;
  }
  return -1;
}

void apply_numeric_operator(Runtime& rt, EvalState& s, uint8_t op) {
  auto& n = s.num;
  switch (op) {
    case 53:
      if (s.nc > 0) n[s.nc - 1] = ~round32(n[s.nc - 1]);
      return;
    case 73:
      if (s.nc > 0) n[s.nc - 1] = -n[s.nc - 1];
      return;
    case 75:
      s.apply_char_at();
      return;
    case 54:
      if (s.nc >= 2) {
        --s.nc;
        n[s.nc - 1] = checked_result(n[s.nc - 1] + n[s.nc]);
      }
      return;
    case 55:
      if (s.nc == 1) n[0] = -n[0];
      if (!pop_pair(s)) return;
      n[s.nc - 1] = checked_result(n[s.nc - 1] - n[s.nc]);
      return;
    default:
      break;
  }
  if (!pop_pair(s)) return;
  n[s.nc - 1] = combine_numbers(rt, op, n[s.nc - 1], n[s.nc]);
}

void EvalState::push_number(double v) {
  if (nc >= kEvalStackCapacity) stack_overflow();
  num[nc++] = v;
  mode = ResultKind::Number;
}

void EvalState::push_string(std::string_view v) {
  if (sc >= kEvalStackCapacity) stack_overflow();
  ref[sc] = nullptr;
  str[sc++].assign(v.data(), v.size());
  mode = ResultKind::String;
}

std::string& EvalState::push_string_slot() {
  if (sc >= kEvalStackCapacity) stack_overflow();
  mode = ResultKind::String;
  ref[sc] = nullptr;
  return str[sc++];
}

void EvalState::list_in(Runtime& rt) {
  if (listed) return;
  rt.text_views.states.push_back(this);
  rt.text_views.pending = true;
  listed = true;
}

void EvalState::push_variable(Runtime& rt, const std::string& text) {
  if (sc >= kEvalStackCapacity) stack_overflow();
  list_in(rt);
  ref[sc] = &text;
  str[sc++].clear();
  mode = ResultKind::String;
}

void EvalState::apply_char_at() {
  if (nc == 0 || sc == 0) return;
  mode = ResultKind::String;
  const int32_t i = trunc32(num[--nc]);
  const std::string_view top = text(sc - 1);
  if (i >= 1 && static_cast<size_t>(i) <= top.size()) {
    const char c = top[static_cast<size_t>(i) - 1];
    ref[sc - 1] = nullptr;
    str[sc - 1].assign(1, c);
  } else {
    ref[sc - 1] = nullptr;
    str[sc - 1].clear();
  }
}

ResultKind evaluate(Runtime& rt, double& number, std::string& text) {
  return evaluate_in(rt, number, text, nullptr);
}

ResultKind evaluate_append(Runtime& rt, double& number, std::string& text,
                           const std::string* target, bool& appended) {
  InPlace in_place;
  in_place.target = target;
  const ResultKind kind = evaluate_in(rt, number, text, &in_place);
  appended = in_place.result != nullptr;
  return kind;
}

ResultKind evaluate_view(Runtime& rt, double& number, std::string& buffer,
                         const std::string*& variable) {
  InPlace in_place;
  in_place.view = true;
  const ResultKind kind = evaluate_in(rt, number, buffer, &in_place);
  variable = in_place.result;
  return kind;
}

const std::string* lone_string_variable(Runtime& rt) {
  CodeStream& c = rt.code;
  const int64_t at = c.position();
  if (at < 0 || at > c.size() - 5) return nullptr;
  const uint8_t* p = c.bytes().data() + at;
  if ((p[0] != kTagVariable && p[0] != kTagLocal) || p[1] != 0 || p[4] != kEndTag) return nullptr;
  const int16_t index = static_cast<int16_t>(p[2] | p[3] << 8);
  { NestingGuard guard(rt); }
  count_steps(rt);
  VarStores& stores = p[0] == kTagVariable ? rt.stores.globals : current_locals(rt);
  c.set_position(at + 4);  // where the reading stands if the index raises
  const std::string& variable = stores.strings.at(index);
  c.move(1);
  return &variable;
}

void detach_text_views_now(Runtime& rt) {
  TextViews& views = rt.text_views;
  for (EvalState* s : views.states) {
    s->listed = false;
    if (s->level >= rt.eval_depth) continue;  // finished: its slots are not read again
    for (int i = 0; i < std::max(s->sc, 1); ++i) s->own(i);
    s->target = nullptr;
  }
  views.states.clear();
  for (TextArg* arg = views.args; arg != nullptr;) arg = arg->detach();
  views.args = nullptr;
  views.pending = false;
}

double eval_number(Runtime& rt) {
  double number;
  evaluate(rt, number, rt.scratch_text);
  return number;
}

std::string eval_text(Runtime& rt) {
  double number;
  std::string text;
  evaluate(rt, number, text);
  return text;
}

Value eval_value(Runtime& rt) {
  Value v;
  v.is_string = evaluate(rt, v.number, v.text) == ResultKind::String;
  return v;
}

int32_t eval_trunc(Runtime& rt) { return trunc32(eval_number(rt)); }
int32_t eval_round(Runtime& rt) { return round32(eval_number(rt)); }

}  // namespace tailrun
