// Functions that read the running program's own state: the command line,
// variable arguments and parameter slots, the value registers, array bounds,
// data items, resources, fixed-string lengths, Variant kinds and the pending
// function result; and the choice between two values.
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/numeric.hpp"
#include "calls/frames.hpp"
#include "eval/builtin_args.hpp"
#include "eval/builtin_fns.hpp"
#include "eval/format/number_format.hpp"
#include "eval/format/number_reading.hpp"
#include "eval/tokens.hpp"

namespace tailrun {

namespace {

constexpr uint8_t kParameterMarker = 12;  // the operand names an array or Variant parameter
constexpr uint8_t kDataTextItem = 2;

void push(EvalState& s, const ArgValue& v) {
  if (v.is_string())
    s.push_string(v.text);
  else
    s.push_number(v.number);
}

// Reads a subscript list and gives the position of the element of Variant
// array `number` in the Variant store.
int64_t variant_element(Runtime& rt, int32_t number) {
  const int count = std::max<int>(rt.code.u8(), 1);
  std::vector<double> subscripts;
  for (int i = 0; i < count; ++i) subscripts.push_back(eval_number(rt));
  return rt.stores.element_index(VarType::kVariant, number, subscripts);
}

// The array that a bounds function names, then the descriptor entry its
// dimension selects: 1 to 5 select entries 0 to 4, 0 entry 0, and larger
// values wrap around by five.
struct BoundOperands {
  const ArrayDescriptor* descriptor = nullptr;  // null for types without arrays
  int entry = 0;
};

// The operands start with a tag: 12 for an array passed by reference (its
// slot, then the VarType), any other (3 for an array) for a global array
// (the VarType, then the 16-bit array number).
BoundOperands bound_operands(Runtime& rt) {
  CodeStream& c = rt.code;
  const uint8_t tag = c.u8();
  uint8_t type = 0;
  int32_t number = 0;
  if (tag == kParameterMarker) {
    const int slot = c.u8();
    number = read_ref_slot(rt, rt.frames.call_depth, slot).index;
    type = c.u8();
  } else {
    type = c.u8();
    number = c.i16();
  }
  int64_t k = std::llabs(static_cast<int64_t>(eval_round(rt)));
  if (k != 0) k = (k - 1) % 5;
  BoundOperands out;
  out.entry = static_cast<int>(k);
  if (type < kVarTypeCount)
    out.descriptor = &rt.stores.descriptor(static_cast<VarType>(type), number);
  return out;
}

int64_t lower_bound(const ArrayDescriptor& d, int k) { return -int64_t{d.neg_lower[k]}; }

// The extent of dimension k is the quotient of two successive multipliers
// (the last one is its own extent). An array never declared has no elements.
int64_t upper_bound(const ArrayDescriptor& d, int k) {
  const int64_t lower = lower_bound(d, k);
  if (k == kMaxDimensions - 1) return d.multiplier[k] - 1 + lower;
  if (d.multiplier[k + 1] == 0) return lower - 1;
  return d.multiplier[k] / d.multiplier[k + 1] - 1 + lower;
}

// A literal text item: its number when the whole text is one, else a text.
void read_text_item(Runtime& rt, EvalState& s) {
  CodeStream& c = rt.code;
  std::string text = c.read_text(c.i16());
  text.resize(std::strlen(text.c_str()));  // the text ends at a zero byte
  s.push_string(text);
  *s.text_out = text;
  if (const std::optional<double> n = text_to_float(text, rt.format.decimal_separator)) {
    s.push_number(*n);
    *s.number_out = *n;
    s.mode = ResultKind::Number;
  } else {
    s.mode = ResultKind::String;
  }
}

// An expression item: a number also gives its general text, a text also its
// number when the whole text is one. The result kind is the item's own.
void read_expression_item(Runtime& rt, EvalState& s) {
  ArgValue v = eval_arg(rt);
  if (!v.is_string()) {
    s.push_number(v.number);
    *s.number_out = v.number;
    const std::string text = general_text(v.number, rt.format);
    s.push_string(text);
    *s.text_out = text;
    s.mode = ResultKind::Number;
    return;
  }
  s.push_string(v.text);
  *s.text_out = v.text;
  if (const std::optional<double> n = text_to_float(v.text, rt.format.decimal_separator)) {
    s.push_number(*n);
    *s.number_out = *n;
  }
  s.mode = ResultKind::String;
}

// Moves the code stream elsewhere and back again, also when an error leaves early.
class PositionRestore {
 public:
  explicit PositionRestore(CodeStream& c) : c_(c), back_(c.position()) {}
  ~PositionRestore() { c_.set_position(back_); }
  PositionRestore(const PositionRestore&) = delete;
  PositionRestore& operator=(const PositionRestore&) = delete;

 private:
  CodeStream& c_;
  int64_t back_;
};

}  // namespace

void fn_argcount(Runtime& rt, EvalState& s) {
  s.push_number(static_cast<double>(rt.command_line.size()) - 1);
}

void fn_arg(Runtime& rt, EvalState& s) {
  const int32_t n = eval_trunc(rt);
  const bool exists = n >= 0 && static_cast<size_t>(n) < rt.command_line.size();
  s.push_string(exists ? rt.command_line[static_cast<size_t>(n)] : std::string());
}

void fn_numargcount(Runtime& rt, EvalState& s) { s.push_number(rt.frames.vararg_number_count); }
void fn_strargcount(Runtime& rt, EvalState& s) { s.push_number(rt.frames.vararg_string_count); }

void fn_numarg(Runtime& rt, EvalState& s) {
  s.push_number(rt.frames.vararg_numbers[static_cast<size_t>(eval_round(rt) & 255)]);
}

void fn_strarg(Runtime& rt, EvalState& s) {
  s.push_string(rt.frames.vararg_strings[static_cast<size_t>(eval_round(rt) & 255)]);
}

// The slots of the frame that calls made from the running level fill.
void fn_numparam(Runtime& rt, EvalState& s) {
  s.push_number(read_number_slot(rt, rt.frames.call_depth + 1, eval_round(rt)));
}

void fn_strparam(Runtime& rt, EvalState& s) {
  s.push_string(read_string_slot(rt, rt.frames.call_depth + 1, eval_round(rt)));
}

void fn_auxa(Runtime& rt, EvalState& s) {
  if (rt.aux_is_string)
    s.push_string(rt.aux_text[0]);
  else
    s.push_number(rt.aux_number[0]);
}

void fn_auxb(Runtime& rt, EvalState& s) {
  if (rt.aux_is_string)
    s.push_string(rt.aux_text[1]);
  else
    s.push_number(rt.aux_number[1]);
}

void fn_lbound(Runtime& rt, EvalState& s) {
  const BoundOperands b = bound_operands(rt);
  s.push_number(b.descriptor ? static_cast<double>(lower_bound(*b.descriptor, b.entry)) : 0);
}

void fn_ubound(Runtime& rt, EvalState& s) {
  const BoundOperands b = bound_operands(rt);
  s.push_number(b.descriptor ? static_cast<double>(upper_bound(*b.descriptor, b.entry)) : 0);
}

// The data item at the data pointer, delivered in both of the evaluation's
// outputs so that an assignment finds the one its variable wants.
void fn_readdata(Runtime& rt, EvalState& s) {
  CodeStream& c = rt.code;
  PositionRestore restore(c);
  c.set_position(rt.data_pointer);
  if (c.u8() == kDataTextItem)
    read_text_item(rt, s);
  else
    read_expression_item(rt, s);
  rt.data_pointer = static_cast<int32_t>(c.position());
}

// Both values are evaluated, whichever is chosen, so both sides' effects happen.
void fn_choice(Runtime& rt, EvalState& s) {
  const bool condition = eval_number(rt) != 0;
  const ArgValue if_true = eval_arg(rt);
  const ArgValue if_false = eval_arg(rt);
  push(s, condition ? if_true : if_false);
}

void fn_respos(Runtime& rt, EvalState& s) {
  const double n = eval_number(rt);
  int32_t position = 0;
  if (n >= 0 && n < rt.layout.resource_count) {
    const int32_t k = round32(n);
    if (k < kResourceCapacity) position = rt.layout.resources[static_cast<size_t>(k)];
  }
  s.push_number(position);
}

void fn_rescount(Runtime& rt, EvalState& s) { s.push_number(rt.layout.resource_count); }

void fn_fstrlen(Runtime& rt, EvalState& s) {
  s.push_number(rt.stores.globals.fixed_strings.at(rt.code.i16()).length);
}

// 0 for an integer, 1 for a float, 2 for a text. The Variant is a variable
// (form 1), an array element (3) or a parameter (12).
void fn_varkind(Runtime& rt, EvalState& s) {
  CodeStream& c = rt.code;
  int64_t index = 0;
  switch (c.u8()) {
    case 1:
      index = c.i16();
      break;
    case 3: {
      const int32_t number = c.i16();
      index = variant_element(rt, number);
      break;
    }
    case kParameterMarker: {
      const uint8_t type = c.u8();
      const int32_t number = read_ref_slot(rt, rt.frames.call_depth, c.u8()).index;
      index =
          type == static_cast<uint8_t>(VarType::kVariant) ? number : variant_element(rt, number);
      break;
    }
    default:
      s.push_number(0);
      return;
  }
  const uint8_t kind = rt.stores.variants.at(index).kind;
  s.push_number(kind == VariantRecord::kInteger ? 0 : (kind == VariantRecord::kText ? 2 : 1));
}

void fn_pendingresult(Runtime& rt, EvalState& s) {
  if (rt.code.u8() != 0)
    s.push_number(rt.frames.result_number);
  else
    s.push_string(rt.frames.result_string);
}

}  // namespace tailrun
