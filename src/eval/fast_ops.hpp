// The decoded form of runs of simple expression tokens: one op per token,
// and the run they make from one position (eval/expression_cache.hpp).
#pragma once

#include <cstdint>

namespace tailrun {

struct ExprNode;
struct TextNode;

// The values one evaluation can hold on its stack.
inline constexpr int kEvalStackCapacity = 32;

enum class FastOpKind : uint8_t {
  Constant,
  GlobalDouble,
  GlobalLong,
  Global,  // the other numeric types
  LocalDouble,
  LocalLong,
  Local,
  Parameter,
  Element,
  Call,
  Builtin,  // a built-in function call compiled with its arguments
  Operator,
};

struct FastOp {
  FastOpKind kind;
  uint8_t code;      // VarType, parameter type, result type or operator code
  uint8_t operands;  // an element's subscripts, a call's arguments, the texts a comparison holds
  int16_t index;     // variable or array number, or parameter slot
  uint32_t first;    // an element's or call's first entry in the operand runs
  double value;      // a constant's value
  int64_t position;  // a variable's byte position, a call's entry, a built-in's first token
  int64_t after;     // where a call's arguments end
  // A built-in call's compiled form (eval/text_tree.hpp).
  const ExprNode* node;
};

// A run of simple tokens from one position: its ops, where the stream
// continues after them, and whether the run ends with the expression's end
// tag (then `end` is past it).
struct FastRun {
  uint32_t first_op = 0;
  uint16_t op_count = 0;
  bool ends_expression = false;
  bool pure = false;
  int64_t end = 0;
  const ExprNode* tree = nullptr;  // a pure run's compiled form
  // A run of no ops that starts a text expression compiled whole
  // (eval/text_tree.hpp), and where that expression's end tag ends.
  const TextNode* text = nullptr;
  int64_t text_end = 0;
};

}  // namespace tailrun
