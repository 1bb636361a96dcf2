/*
 * Compiles built-in calls whose arguments are texts into trees of nodes, and supplies the
 * functions those nodes run. read_texts walks postfix tokens: it pushes a node for each string
 * variable, constant or text built-in, and folds the top two into a join on each concatenation,
 * until some other token ends the texts. expression wraps one such text in a root that nests and
 * counts steps. comparison turns two texts and a comparison operator into one numeric node.
 * number_call builds numeric nodes for asc, len, the position function, rnd and functions of one
 * number, taking its numeric operands from the cache as pure runs through number_arg.
 */
#include "eval/text_tree.hpp"

#include "base/numeric.hpp"
#include "calls/frames.hpp"
#include "eval/builtins.hpp"
#include "eval/expression_cache.hpp"
#include "eval/numeric_operators.hpp"
#include "eval/random.hpp"
#include "eval/run_value.hpp"
#include "eval/text_edit.hpp"
#include "eval/tokens.hpp"
#include "image/image_reader.hpp"
#include "image/step_budget.hpp"
#include "runtime/runtime.hpp"
#include "store/var_stores.hpp"

namespace tailrun {

namespace {

constexpr int kMaxTextDepth = 16;  // deeper text arguments are read the plain way
// Tokens read into one Texts, concatenations included; one more fails the read.
constexpr int kMaxTextTokens = 64;

// Built-in function codes compiled here.
enum : uint8_t {
  kLeft = 2,
  kRight = 3,
  kMid = 4,
  kChr = 5,
  kAsc = 6,
  kLen = 14,
  kUpperCase = 15,
  kLowerCase = 16,
  kTrimLeading = 17,
  kTrimTrailing = 18,
  kPosition = 19,
  kRandom = 36,
  kConcatenation = 54,
  kEqual = 60,
  kLessOrEqual = 65,
};

inline std::string_view text_of(Runtime& rt, const TextNode* n) { return n->fn(rt, *n); }
// Evaluates a pure run and rounds it to 32 bits with round32, which is where each function rounds
// its numbers.
inline int32_t rounded(Runtime& rt, const ExprNode* root) {
  return round32(evaluate_run(rt, root));
}

// --- text nodes ---------------------------------------------------------------

TAILRUN_REGCALL std::string_view global_text(Runtime& rt, const TextNode& n) {
  return rt.stores.globals.strings.at(n.index);
}

TAILRUN_REGCALL std::string_view local_text(Runtime& rt, const TextNode& n) {
  return current_locals(rt).strings.at(n.index);
}

TAILRUN_REGCALL std::string_view constant_text(Runtime&, const TextNode& n) { return n.constant; }

TAILRUN_REGCALL std::string_view joined(Runtime& rt, const TextNode& n) {
  // The left text is copied in before the right one is evaluated, in the order the plain reading
  // takes them; the result is a view of the node's own buffer.
  n.buffer.assign(text_of(rt, n.text));
  n.buffer.append(text_of(rt, n.right));
  return n.buffer;
}

TAILRUN_REGCALL std::string_view left_part(Runtime& rt, const TextNode& n) {
  const std::string_view text = text_of(rt, n.text);
  // The text is read before its count is evaluated; a count of 0 or below gives an empty view, and
  // one beyond the length gives the whole text.
  return text_part(text, 1, rounded(rt, n.first));
}

TAILRUN_REGCALL std::string_view last_part(Runtime& rt, const TextNode& n) {
  const std::string_view text = text_of(rt, n.text);
  // With "hello" and 2, right_part starts at 5 - 2 + 1 = 4 and gives "lo"; with 7 the start would
  // be -1, so it passes 0, which counts as 1, and gives the whole text.
  return right_part(text, rounded(rt, n.first));
}

TAILRUN_REGCALL std::string_view middle_part(Runtime& rt, const TextNode& n) {
  const std::string_view text = text_of(rt, n.text);
  // The start is rounded before the count is evaluated; with "abcdef", 2 and 3 the view is "bcd".
  const int32_t start = rounded(rt, n.first);
  return text_part(text, start, rounded(rt, n.second));
}

TAILRUN_REGCALL std::string_view character(Runtime& rt, const TextNode& n) {
  // Only the low eight bits are kept: 321 gives code 65 and -1 gives 255.
  n.buffer.assign(1, static_cast<char>(rounded(rt, n.first) & 255));
  return n.buffer;
}

template <char Low, char High>
TAILRUN_REGCALL std::string_view changed_case(Runtime& rt, const TextNode& n) {
  change_case(n.buffer, text_of(rt, n.text), Low, High);
  return n.buffer;
}

TAILRUN_REGCALL std::string_view trimmed_leading(Runtime& rt, const TextNode& n) {
  // A view into the argument's own text, so nothing is copied; the same holds for the trailing
  // trim.
  return without_leading_spaces(text_of(rt, n.text));
}

TAILRUN_REGCALL std::string_view trimmed_trailing(Runtime& rt, const TextNode& n) {
  return without_trailing_spaces(text_of(rt, n.text));
}

// One argument: an evaluation of its own.
TAILRUN_REGCALL std::string_view argument(Runtime& rt, const TextNode& n) {
  // The guard adds one nesting level while the text is read, and the steps of the expression's
  // tokens are counted before any of them runs.
  NestingGuard guard(rt);
  count_steps(rt, n.op_count);
  return text_of(rt, n.text);
}

// --- numeric calls --------------------------------------------------------------

TAILRUN_REGCALL double code_of_first(Runtime& rt, const ExprNode& n) {
  // The argument is a root made by expression, so reading it nests and counts its own steps.
  return first_code(text_of(rt, n.args->text[0]));
}

TAILRUN_REGCALL double length_of(Runtime& rt, const ExprNode& n) {
  return static_cast<double>(text_of(rt, n.args->text[0]).size());
}

// (start, text, part): the start is rounded once all three are read.
TAILRUN_REGCALL double position_after_start(Runtime& rt, const ExprNode& n) {
  // The start is evaluated first, as it comes first, but rounded only after both texts are read.
  // With 3, "abcabc" and "abc", the search covers "cabc", finds position 2 there and gives 2 + 3 -
  // 1 = 4.
  const double start = evaluate_run(rt, n.args->number);
  const std::string_view text = text_of(rt, n.args->text[0]);
  const std::string_view part = text_of(rt, n.args->text[1]);
  return static_cast<double>(position_from(round32(start), text, part));
}

// (text, part, unused number).
TAILRUN_REGCALL double position_in_whole(Runtime& rt, const ExprNode& n) {
  const std::string_view text = text_of(rt, n.args->text[0]);
  const std::string_view part = text_of(rt, n.args->text[1]);
  // Evaluated in its turn after the texts, since every argument is taken in order, though its
  // value does not affect the result.
  evaluate_run(rt, n.args->number);
  return static_cast<double>(position_of(part, text));
}

// A function of one number: its argument, an evaluation of its own, then
// the function.
TAILRUN_REGCALL double of_number(Runtime& rt, const ExprNode& n) {
  // The function comes from the built-in table row found when the call was compiled.
  return n.args->function(evaluate_run(rt, n.args->number));
}

// rnd without an argument, and with one.
TAILRUN_REGCALL double random_fraction_of(Runtime& rt, const ExprNode&) {
  return random_fraction(rt);
}

TAILRUN_REGCALL double random_below_of(Runtime& rt, const ExprNode& n) {
  // The bound is rounded to 32 bits before random_below sees it.
  return random_below(rt, rounded(rt, n.args->number));
}

// Two texts and the comparison after them, read inline: their tokens count
// in the evaluation around them; the numbers inside their built-ins nest.
TAILRUN_REGCALL double compared(Runtime& rt, const ExprNode& n) {
  // The texts come straight from the stack of read_texts, with no argument root of their own, so
  // only the built-ins inside them add nesting.
  count_steps(rt, n.args->steps);
  const std::string_view left = text_of(rt, n.args->text[0]);
  const int c = left.compare(text_of(rt, n.args->text[1]));  // byte-wise, unsigned
  // Gives -1 when the comparison holds and 0 when it does not, the same truth values the
  // comparison operators give on numbers.
  return comparison_holds(n.code, c) ? -1 : 0;
}

// A numeric argument: a pure run that calls nothing, or null.
const ExprNode* number_arg(Runtime& rt, ExpressionCache& cache, ImageReader& d) {
  int64_t end = 0;
  // number_root reports the end of the run through `end`. The reader moves there only on success,
  // so a failed attempt leaves it where it was.
  const ExprNode* root = cache.number_root(rt, d.position(), end);
  if (root != nullptr) d.set_position(end);
  return root;
}

}  // namespace

// Reads text tokens (variables, constants, text built-ins, concatenations)
// onto `texts` up to the first other token, which it reads too and gives;
// -1 when a token does not compile or the texts do not fit.
int TextTrees::read_texts(Runtime& rt, ExpressionCache& cache, ImageReader& d, Texts& texts) {
  // A text built-in's argument calls expression, which calls this function again, so depth_ counts
  // the reads that are active inside one another; Depth undoes its increment on every return.
  if (depth_ >= kMaxTextDepth) return -1;
  struct Depth {
    int& depth;
    explicit Depth(int& d) : depth(++d) {}
    ~Depth() { --depth; }
  } nested(depth_);
  for (;;) {
    if (!d.has(1)) return -1;
    const uint8_t tag = d.take<uint8_t>();
    if (++texts.tokens > kMaxTextTokens) return -1;
    const TextNode* node = nullptr;
    switch (tag) {
      case kTagVariable:
      case kTagLocal: {
        // Three bytes are needed: the type, which must be a string, and a 16-bit index.
        if (!d.has(3) || d.take<uint8_t>() != static_cast<uint8_t>(VarType::kString)) return -1;
        TextNode& v = make();
        v.fn = tag == kTagVariable ? global_text : local_text;
        v.index = d.take<int16_t>();
        node = &v;
        break;
      }
      case kTagConstant: {
        if (!d.has(3) || d.take<uint8_t>() != static_cast<uint8_t>(VarType::kString)) return -1;
        const int16_t length = d.take<int16_t>();  // a negative length reads as empty
        // Constants over 2048 bytes do not compile, and all bytes of the text must be present
        // before any is taken.
        if (length > 2048 || !d.has(length > 0 ? length : 0)) return -1;
        TextNode& c = make();
        c.fn = constant_text;
        for (int16_t i = 0; i < length; ++i)
          c.constant.push_back(static_cast<char>(d.take<uint8_t>()));
        node = &c;
        break;
      }
      case kTagBuiltin:
        if (!d.has(1)) return -1;
        // A null node, from a code that is not a text built-in or from arguments that fail, fails
        // the whole read at the check below.
        node = text_call(rt, cache, d, d.take<uint8_t>());
        break;
      case kConcatenation: {
        // Joins the two most recent texts. With three pending, the second and third become one
        // node in the second slot and the count drops to two. The join is not pushed again, so
        // `most` is left unchanged.
        if (texts.count < 2) return -1;
        TextNode& j = make();
        j.fn = joined;
        j.text = texts.stack[texts.count - 2];
        j.right = texts.stack[texts.count - 1];
        texts.stack[--texts.count - 1] = &j;
        continue;
      }
      default:
        --texts.tokens;  // the token after the texts
        // A tag lies in 0 to 255, so it cannot be mistaken for the -1 of failure; the caller
        // decides whether that token may end the texts.
        return tag;
    }
    // At most kMaxPendingTexts texts can wait to be joined; `most` records the highest number the
    // plain reading would hold.
    if (node == nullptr || texts.count == kMaxPendingTexts) return -1;
    texts.stack[texts.count++] = node;
    if (texts.count > texts.most) texts.most = texts.count;
  }
}

// A text expression up to its end tag, leaving exactly one text.
const TextNode* TextTrees::expression(Runtime& rt, ExpressionCache& cache, ImageReader& d) {
  Texts texts;
  // Any other ending token, or a leftover or missing text, means the argument is not a single text
  // expression.
  if (read_texts(rt, cache, d, texts) != kEndTag || texts.count != 1) return nullptr;
  TextNode& root = make();
  root.fn = argument;
  root.text = texts.stack[0];
  // The root counts the tokens of its texts; the end tag was not counted.
  root.op_count = static_cast<uint16_t>(texts.tokens);
  return &root;
}

const ExprNode* TextTrees::comparison(Runtime& rt, ExpressionCache& cache, ImageReader& d) {
  Texts texts;
  const int op = read_texts(rt, cache, d, texts);
  // Only the operators 60 to 65, equal through less-or-equal, with exactly two texts before them,
  // make such a node.
  if (op < kEqual || op > kLessOrEqual || texts.count != 2) return nullptr;
  BuiltinArgs& args = args_.emplace_back();
  args.text[0] = texts.stack[0];
  args.text[1] = texts.stack[1];
  args.steps = static_cast<uint16_t>(texts.tokens);  // the operator is the op's own step
  ExprNode& node = calls_.emplace_back();
  node.fn = compared;
  node.code = static_cast<uint8_t>(op);
  node.count = static_cast<uint8_t>(texts.most);
  node.args = &args;
  return &node;
}

// A text built-in inside a text argument, its code read.
const TextNode* TextTrees::text_call(Runtime& rt, ExpressionCache& cache, ImageReader& d,
                                     uint8_t code) {
  TextNode& n = make();
  switch (code) {
    case kLeft:
    case kRight:
      n.fn = code == kLeft ? left_part : last_part;
      n.text = expression(rt, cache, d);
      // Each operand is read only when the one before it compiled, in the order the arguments lie
      // in the image; a null at any point makes the whole call null.
      n.first = n.text != nullptr ? number_arg(rt, cache, d) : nullptr;
      return n.first != nullptr ? &n : nullptr;
    case kMid:
      n.fn = middle_part;
      n.text = expression(rt, cache, d);
      n.first = n.text != nullptr ? number_arg(rt, cache, d) : nullptr;
      n.second = n.first != nullptr ? number_arg(rt, cache, d) : nullptr;
      return n.second != nullptr ? &n : nullptr;
    case kChr:
      n.fn = character;
      n.first = number_arg(rt, cache, d);
      return n.first != nullptr ? &n : nullptr;
    case kUpperCase:
    case kLowerCase:
    case kTrimLeading:
    case kTrimTrailing:
      // Upper case flips the letters a to z and lower case flips A to Z, so each one changes only
      // letters of the other case.
      n.fn = code == kUpperCase     ? changed_case<'a', 'z'>
             : code == kLowerCase   ? changed_case<'A', 'Z'>
             : code == kTrimLeading ? trimmed_leading
                                    : trimmed_trailing;
      n.text = expression(rt, cache, d);
      return n.text != nullptr ? &n : nullptr;
    default:
      return nullptr;
  }
}

const ExprNode* TextTrees::number_call(Runtime& rt, ExpressionCache& cache, ImageReader& d,
                                       uint8_t code) {
  BuiltinArgs& args = args_.emplace_back();
  ExprNode& call = calls_.emplace_back();
  call.args = &args;
  switch (code) {
    case kAsc:
    case kLen:
      call.fn = code == kAsc ? code_of_first : length_of;
      args.text[0] = expression(rt, cache, d);
      return args.text[0] != nullptr ? &call : nullptr;
    case kPosition: {
      // The kind of the third argument tells the two forms apart.
      const int64_t start = d.position();
      // A numeric run that compiles at the start selects the form that begins with the start
      // position.
      if (const ExprNode* number = number_arg(rt, cache, d)) {
        call.fn = position_after_start;
        args.number = number;
        args.text[0] = expression(rt, cache, d);
        args.text[1] = args.text[0] != nullptr ? expression(rt, cache, d) : nullptr;
        return args.text[1] != nullptr ? &call : nullptr;
      }
      // Rewinds for the other form, whose number comes after both texts.
      d.set_position(start);
      call.fn = position_in_whole;
      args.text[0] = expression(rt, cache, d);
      args.text[1] = args.text[0] != nullptr ? expression(rt, cache, d) : nullptr;
      args.number = args.text[1] != nullptr ? number_arg(rt, cache, d) : nullptr;
      return args.number != nullptr ? &call : nullptr;
    }
    case kRandom:
      // Its argument, when a presence byte other than the end tag announces one.
      if (!d.has(1)) return nullptr;
      // The presence byte is consumed in both cases; an end tag means rnd has no argument.
      if (d.take<uint8_t>() == kEndTag) {
        call.fn = random_fraction_of;
        return &call;
      }
      call.fn = random_below_of;
      args.number = number_arg(rt, cache, d);
      return args.number != nullptr ? &call : nullptr;
    default: {
      // Any other code compiles only when its table row has a function of one number.
      const BuiltinInfo* row = find_builtin(code);
      if (row == nullptr || row->number == nullptr) return nullptr;
      call.fn = of_number;
      args.function = row->number;
      args.number = number_arg(rt, cache, d);
      return args.number != nullptr ? &call : nullptr;
    }
  }
}

}  // namespace tailrun
