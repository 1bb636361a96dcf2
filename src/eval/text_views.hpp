// Strings read where they lie. An evaluation reads a string variable without
// copying it: the stack slot it pushes, or the argument of a built-in
// function, refers to the variable itself. Such a reference stays right as
// long as nothing runs that could change or move the variable: a routine (its
// statements may assign, declare or re-dimension), a library call (it may
// write through an address), an object member. Before any of these starts,
// detach_text_views() (eval/evaluator.hpp) gives every reference a copy of
// its own.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tailrun {

struct EvalState;
class TextArg;

struct TextViews {
  static constexpr size_t kSpareBuffers = 64;

  TextViews() { spare.reserve(kSpareBuffers); }

  // Set whenever one of the two below gains an entry: the one test that code
  // about to change variables makes.
  bool pending = false;
  // Evaluations whose stacks may refer to variables, or that assign to one.
  std::vector<EvalState*> states;
  TextArg* args = nullptr;  // the innermost built-in argument that refers to one
  // Buffers that built-in arguments hand back when they end, for the next
  // ones to evaluate into without allocating; never more than reserved, so
  // that handing one back allocates nothing.
  std::vector<std::string> spare;
};

}  // namespace tailrun
