// ObjectStatement and ObjectQuery: select the kind's member row and run its
// statement or query side; and the object operands of statements and
// expressions that lead to them.
#include <string>

#include "base/error.hpp"
#include "eval/eval_state.hpp"
#include "eval/tokens.hpp"
#include "exec/object_entry.hpp"
#include "objects/member_operands.hpp"
#include "objects/object_model.hpp"

namespace tailrun {

namespace {

[[noreturn]] void raise_member_not_built(const KindInfo& kind, const MemberInfo& member) {
  raise("Not implemented yet: member '" + std::string(member.name) + "' of " +
        std::string(kind.name) + " objects");
}

// The kind's member row for `member`; null when the code does nothing. Kinds
// that are not available raise before any operand is read: the error ends the
// running statement, so the position after it is never used.
const MemberInfo* member_row(uint8_t kind_code, uint8_t member, const KindInfo*& kind) {
  kind = find_kind(kind_code);
  if (kind == nullptr) return nullptr;
  if (kind->availability != Availability::Built) raise_unavailable(*kind);
  if (kind->members == nullptr) return nullptr;
  return kind->members->find(member);
}

void object_statement(Runtime& rt, uint8_t kind_code, int32_t index, uint8_t member) {
  const KindInfo* kind = nullptr;
  const MemberInfo* row = member_row(kind_code, member, kind);
  if (row == nullptr || row->statement == kNoSide) return;
  if (row->run == nullptr) raise_member_not_built(*kind, *row);
  row->run(MemberCall{rt, kind_code, index, member});
}

void object_query(Runtime& rt, EvalState& s, uint8_t kind_code, int32_t index, uint8_t member) {
  const KindInfo* kind = nullptr;
  const MemberInfo* row = member_row(kind_code, member, kind);
  MemberQueryFn answer = nullptr;
  if (row != nullptr && row->query != kNoSide) {
    if (row->answer == nullptr) raise_member_not_built(*kind, *row);
    answer = row->answer;
  } else if (kind != nullptr && kind->members != nullptr) {
    answer = kind->members->other_query;  // reads nothing
  }
  if (answer == nullptr) return;
  const Value v = answer(MemberCall{rt, kind_code, index, member});
  if (v.is_string)
    s.push_string(v.text);
  else
    s.push_number(v.number);
}

}  // namespace

Flow stmt_object(Runtime& rt) {
  const uint8_t kind = rt.code.u8();
  const int32_t index = rt.code.i16();
  object_statement(rt, kind, index, rt.code.u8());
  return Flow::Next;
}

namespace {

// A kind that is not available says so before its array element is looked for.
void check_available(uint8_t kind_code) {
  const KindInfo* kind = find_kind(kind_code);
  if (kind != nullptr && kind->availability != Availability::Built) raise_unavailable(*kind);
}

}  // namespace

Flow stmt_object_element(Runtime& rt) {
  const uint8_t kind = rt.code.u8();
  check_available(kind);
  const int32_t number = rt.code.i16();
  const int32_t index = object_element_index(rt, kind, number);
  object_statement(rt, kind, index, rt.code.u8());
  return Flow::Next;
}

void read_object_operand(Runtime& rt, EvalState& s, uint8_t tag) {
  const uint8_t kind = rt.code.u8();
  check_available(kind);
  int32_t index = rt.code.i16();
  if (tag == kTagObjectArrayMember) index = object_element_index(rt, kind, index);
  object_query(rt, s, kind, index, rt.code.u8());
}

int32_t object_argument_element(Runtime& rt, uint8_t kind, int32_t number) {
  return object_element_index(rt, kind, number);
}

void object_parameter_statement(Runtime& rt, uint8_t type, int32_t index) {
  object_statement(rt, type, index, rt.code.u8());
}

void object_parameter_query(Runtime& rt, EvalState& s, uint8_t type, int32_t index) {
  object_query(rt, s, type, index, rt.code.u8());
}

}  // namespace tailrun
