// Decoded statements. The code stream never changes once loaded, so the
// statement at a position always decodes the same way: the first time
// execution reaches a position, the statement there is decoded into a
// compact form (its operands, its jump targets, the pure expression runs it
// evaluates) and later visits run that form without reading the stream
// again. Only statements whose every operand lies inside the image and whose
// meaning does not depend on the state are decoded; every other statement is
// run the plain way. Running a form does exactly what reading it does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

#include "eval/expression_tree.hpp"

namespace tailrun {

struct Runtime;

enum class DecodedKind : uint8_t {
  AssignGlobal,   // numeric global := pure expression
  AssignLocal,    // numeric local := pure expression
  AssignElement,  // numeric array element (pure subscripts) := pure expression
  JumpIfZero,     // to `target` when the pure condition is 0
  Jump,           // to `target`
  For,            // counted loop start: scope `count`, `type`, index `number`;
                  // start, limit and step are pure runs from `first` on; to
                  // `target` when the body is skipped
  Next,           // counted loop step: to `target` while the loop runs
  Call,           // user routine with pure by-value arguments
  Result,         // function result := pure expression
  RoutineEnd,     // leave the frame, end the activation
  Declare,        // numeric scalar of `type`, index `number`, scope flag `count`
};

struct DecodedStatement;
enum class Flow : uint8_t;
class TypedStore;

// What a loop step found in the loop record it stepped last, for a global
// long or dword variable (exec/loop_step.hpp).
struct LoopStepCache {
  size_t top = 0;               // the ForStack's top then
  uint32_t pushes = 0;          // and its count of pushes
  TypedStore* store = nullptr;  // null while nothing is remembered
  size_t pos = 0;               // the variable's byte position
  int32_t step = 0;             // the step, truncated
  int8_t direction = 0;         // the step's sign: 1, -1, or 0 for zero or not a number
  double limit = 0;
};

// Runs a form, chosen once for its kind and the type it stores. It leaves
// the stream where execution goes on and gives the form found there, so
// the executor runs form after form without looking them up. Where there is
// none to run it gives a form without a run: StatementCache::plain_ where
// the statement is read the plain way, StatementCache::end_ when the
// activation ends.
using DecodedFn = const DecodedStatement*(TAILRUN_REGCALL*)(Runtime& rt, const DecodedStatement& d);

// What a statement that always goes on to the next one does, without going
// on: loops that run their statements themselves (exec/decoded_statements.cpp)
// move the stream on.
using EffectFn = void(TAILRUN_REGCALL*)(Runtime& rt, const DecodedStatement& d);

struct DecodedStatement {
  DecodedFn run;
  EffectFn effect;  // null unless the statement always goes on to the next one
  DecodedKind kind;
  uint8_t type;   // VarType of the assigned variable or element
  uint8_t count;  // subscripts or arguments, pure runs from `first` on
  // A loop step's: how many statements lead straight from its target back
  // to it (exec/decoded_statements.cpp), or below 1 while none are known to.
  mutable int8_t cycle;
  mutable bool closed;  // and whether none of them runs a routine
  int16_t number;       // array number
  uint32_t first;       // first entry in the operand runs
  // The byte positions of the lone long variables a form reads in place:
  // an assigned element's subscripts, or the two locals a jump compares.
  uint32_t long_offsets[2];
  const ExprNode* value;  // the pure run of the value or condition
  int64_t at;             // where the statement starts
  int64_t position;       // the variable's byte position; a call's entry
  int64_t next;           // where the stream continues after the statement
  int64_t target;         // where a jump goes
  // The forms at `next` and `target`, looked up on first use:
  // StatementCache::unresolved_ until then.
  mutable const DecodedStatement* next_form;
  mutable const DecodedStatement* target_form;
  mutable LoopStepCache loop;  // a loop step's
};

class StatementCache {
 public:
  // Off, every statement is read the plain way (tests compare the two).
  void set_enabled(bool on) {
    enabled_ = on;
    clear();
  }

  // Forgets everything decoded: the image's bytes are about to change.
  void clear();

  // The form of the statement at `position`, decoded on first use; plain_
  // when it is read the plain way.
  const DecodedStatement* at(Runtime& rt, int64_t position) {
    if (static_cast<uint64_t>(position) < index_.size()) {
      const DecodedStatement* form = index_[static_cast<size_t>(position)];
      if (form != nullptr) return form;
    }
    return decode_at(rt, position);
  }

  // The form at `position`, remembered in `slot`: a form's successor.
  const DecodedStatement* follow(Runtime& rt, const DecodedStatement*& slot, int64_t position) {
    const DecodedStatement* form = slot;
    if (form == &unresolved_) [[unlikely]]
      form = look_up(rt, slot, position);
    return form;
  }

  // What a form gives when its activation ends, and the form of every
  // statement read the plain way. Neither has a run.
  static const DecodedStatement end_;
  static const DecodedStatement plain_;
  // A successor not looked up yet.
  static const DecodedStatement unresolved_;

  // The pure run that is operand `k` of a form.
  const ExprNode* operand_run(const DecodedStatement& d, int k) const {
    return operand_runs_[d.first + k];
  }

 private:
  const DecodedStatement* decode_at(Runtime& rt, int64_t position);
  const DecodedStatement* look_up(Runtime& rt, const DecodedStatement*& slot, int64_t position);
  bool decode(Runtime& rt, int64_t position, DecodedStatement& d);
  bool decode_general(Runtime& rt, int64_t position, DecodedStatement& d);
  bool decode_call(Runtime& rt, int64_t at, DecodedStatement& d);
  bool decode_element(Runtime& rt, int64_t at, DecodedStatement& d);
  bool pure_runs(Runtime& rt, int64_t& at, int count);

  bool enabled_ = true;
  // Per image position: null while not decoded, else its form (plain_ for
  // a statement read the plain way).
  std::vector<const DecodedStatement*> index_;
  std::deque<DecodedStatement> forms_;         // never move: a running form stays valid
  std::vector<const ExprNode*> operand_runs_;  // compiled pure expression runs
};

}  // namespace tailrun
