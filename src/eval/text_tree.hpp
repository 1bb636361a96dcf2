// Built-in function calls compiled with their arguments. A call of a numeric
// built-in on texts (asc, len, instr), of a function of one number (abs,
// int, sqr, ...) or of rnd becomes one node of a numeric tree
// (eval/expression_tree.hpp), so the run around it stays pure; its text
// arguments become trees of text nodes: variables, constants, concatenations
// and the text built-ins that cut, trim or change the case of a text. Two
// such texts compared inside an expression become one numeric node too, and
// a text argument made of them alone is read through its nodes by the
// built-ins that are not compiled.
//
// Each argument is an evaluation of its own, as the plain reading does it: it
// nests one level and counts the steps of its tokens before they run, and the
// arguments are taken in order, each function rounding its numbers where the
// plain reading does. Only arguments that call no routine are compiled, so
// nothing can change a variable while a node's text is read, and no node runs
// again before its text is used: a node gives its text as a view of the
// variable, of its constant or of its own buffer, which keeps its capacity
// from one evaluation to the next.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "base/register_call.hpp"
#include "eval/expression_tree.hpp"
#include "eval/number_function.hpp"

namespace tailrun {

class ExpressionCache;
class ImageReader;
struct TextNode;

using TextFn = std::string_view(TAILRUN_REGCALL*)(Runtime& rt, const TextNode& n);

struct TextNode {
  TextFn fn = nullptr;
  const TextNode* text = nullptr;   // the text operand, or a root's expression
  const TextNode* right = nullptr;  // the right operand of a concatenation
  const ExprNode* first = nullptr;  // numeric operands: roots of pure runs
  const ExprNode* second = nullptr;
  std::string constant;        // a constant's text
  mutable std::string buffer;  // a text made here
  int16_t index = 0;           // a variable's number
  uint16_t op_count = 0;       // the steps a root counts
};

// The arguments of a compiled numeric built-in: roots of text trees and of
// a pure run.
struct BuiltinArgs {
  const TextNode* text[2] = {};
  const ExprNode* number = nullptr;
  NumberFn function = nullptr;  // a function of one number: what it does
  uint16_t steps = 0;           // tokens read inline, besides the op's own
};

// The compiled calls of one ExpressionCache. Nodes never move once made.
class TextTrees {
 public:
  void clear() {
    calls_.clear();
    args_.clear();
    nodes_.clear();
  }

  // The node of a call of numeric built-in `code` whose arguments start at
  // the reader's position, with the reader moved past them; null, with the
  // reader anywhere, when the call is not one that compiles. Numeric
  // arguments come from `cache` as compiled pure runs.
  const ExprNode* number_call(Runtime& rt, ExpressionCache& cache, ImageReader& d, uint8_t code);

  // The root of the text expression at the reader's position, up to its
  // end tag, with the reader moved past it; null, with the reader anywhere,
  // when it does not compile. It nests and counts its steps as evaluating
  // the expression does.
  const TextNode* expression(Runtime& rt, ExpressionCache& cache, ImageReader& d);

  // The node of two texts compared inline, as an expression may hold them
  // among its numbers: the texts' tokens and the comparison from the
  // reader's position on, with the reader moved past them; null, with the
  // reader anywhere, when they are not such texts. Its `count` is how many
  // texts the plain reading holds on its stack at most while reading them.
  const ExprNode* comparison(Runtime& rt, ExpressionCache& cache, ImageReader& d);

 private:
  static constexpr int kMaxPendingTexts = 8;  // texts read before joining them

  struct Texts {
    const TextNode* stack[kMaxPendingTexts];
    int count = 0;
    int most = 0;  // the highest count
    int tokens = 0;
  };

  int read_texts(Runtime& rt, ExpressionCache& cache, ImageReader& d, Texts& texts);
  const TextNode* text_call(Runtime& rt, ExpressionCache& cache, ImageReader& d, uint8_t code);
  TextNode& make() { return nodes_.emplace_back(); }

  int depth_ = 0;  // text arguments being decoded inside one another
  std::deque<ExprNode> calls_;
  std::deque<BuiltinArgs> args_;
  std::deque<TextNode> nodes_;
};

}  // namespace tailrun
