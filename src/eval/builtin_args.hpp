// Argument readers shared by the built-in functions: each evaluates the next
// sub-expression at the code stream's position.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "eval/evaluator.hpp"

namespace tailrun {

// An argument of either kind, as the expression delivered it.
struct ArgValue {
  ResultKind kind = ResultKind::Number;
  double number = 0;
  std::string text;

  bool is_string() const { return kind == ResultKind::String; }
};

inline ArgValue eval_arg(Runtime& rt) {
  ArgValue v;
  v.kind = evaluate(rt, v.number, v.text);
  return v;
}

// An argument of either kind whose text is only read: a string variable alone
// is read where it lies, without a copy (eval/text_views.hpp); any other text
// is held by the argument. The text stays the one the argument had while the
// function reads its other arguments, even when they run code that changes
// the variable: that code first gives the argument a copy.
class TextArg {
 public:
  explicit TextArg(Runtime& rt) : rt_(rt) {
    // A variable alone is the commonest text argument: the decoded reading
    // takes it without an evaluation.
    const std::string* variable = rt.expressions.enabled() ? lone_string_variable(rt) : nullptr;
    int64_t end = 0;
    const TextNode* compiled = nullptr;
    if (variable != nullptr) {
      kind_ = ResultKind::String;
    } else if (rt.expressions.enabled() &&
               (compiled = rt.expressions.text_at(rt, rt.code.position(), end)) != nullptr) {
      // A text expression compiled whole: its text lies in a variable or in
      // its nodes, and is read there like a variable.
      kind_ = ResultKind::String;
      text_ = compiled->fn(rt, *compiled);
      rt.code.set_position(end);
      link();
      return;
    } else {
      std::vector<std::string>& spare = rt.text_views.spare;
      if (!spare.empty()) {
        own_.swap(spare.back());
        spare.pop_back();
      }
      kind_ = evaluate_view(rt, number_, own_, variable);
      if (variable == nullptr) {
        text_ = own_;
        return;
      }
    }
    text_ = *variable;
    link();
  }
  ~TextArg() {
    TextViews& views = rt_.text_views;
    if (linked_) views.args = outer_;  // the innermost: arguments end in reverse order
    if (own_.capacity() > kShortText && views.spare.size() < views.spare.capacity())
      views.spare.push_back(std::move(own_));
  }
  TextArg(const TextArg&) = delete;
  TextArg& operator=(const TextArg&) = delete;

  std::string_view text() const { return text_; }
  double number() const { return number_; }
  bool is_string() const { return kind_ == ResultKind::String; }

  // Takes a copy of the variable read in place; gives the next argument out.
  TextArg* detach() {
    own_.assign(text_);
    text_ = own_;
    linked_ = false;
    return outer_;
  }

 private:
  // Enters the argument in the runtime's list of those read in place.
  void link() {
    outer_ = rt_.text_views.args;
    rt_.text_views.args = this;
    rt_.text_views.pending = true;
    linked_ = true;
  }

  static inline const size_t kShortText = std::string().capacity();  // held without a buffer

  Runtime& rt_;
  ResultKind kind_ = ResultKind::Number;
  double number_ = 0;
  std::string_view text_;
  std::string own_;
  TextArg* outer_ = nullptr;
  bool linked_ = false;
};

}  // namespace tailrun
