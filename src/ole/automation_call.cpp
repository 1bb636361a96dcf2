#include "ole/automation_call.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "base/error.hpp"
#include "eval/evaluator.hpp"
#include "image/outside_access.hpp"
#include "objects/kinds.hpp"
#include "objects/member_operands.hpp"

namespace tailrun {

namespace {

constexpr uint8_t kPropertyWriteMode = 1;

// A text stays a text; an integral number in the signed 32-bit range is a
// 32-bit integer; every other number (fractions, and integers beyond 32
// bits, which would lose their high bits) a double.
os::AutomationArgument argument_of(const Value& v) {
  os::AutomationArgument a;
  if (v.is_string) {
    a.type = os::ArgumentType::Text;
    a.text = v.text;
  } else if (v.number == std::trunc(v.number) && v.number >= std::numeric_limits<int32_t>::min() &&
             v.number <= std::numeric_limits<int32_t>::max()) {
    a.type = os::ArgumentType::Int32;
    a.int32 = static_cast<int32_t>(v.number);
  } else {
    a.type = os::ArgumentType::Double;
    a.number = v.number;
  }
  return a;
}

void append_argument(Runtime& rt, std::vector<os::AutomationArgument>& arguments) {
  arguments.push_back(argument_of(eval_value(rt)));
}

// The part both forms share: the name, its lookup and the argument list.
struct CallStart {
  AutomationHolder* holder = nullptr;
  os::AutomationRef object;
  int32_t id = 0;
  std::string name;
  std::vector<os::AutomationArgument> arguments;
};

CallStart start_call(Runtime& rt, uint8_t kind, int32_t index) {
  CallStart call;
  skip_byte(rt);
  call.name = read_text_operand(rt);
  require_outside_access(rt, "OLE automation");
  AutomationHolder& holder = holder_at(rt, kind, index);
  automation_of(holder, index);
  call.holder = &holder;
  call.object = holder.automation;  // kept for this call, whatever the arguments do
  call.id = look_up_member(holder, *call.object, call.name);
  read_expression_list(rt, [&] { append_argument(rt, call.arguments); });
  return call;
}

}  // namespace

AutomationHolder& holder_at(Runtime& rt, uint8_t kind, int32_t index) {
  return object_as<AutomationHolder>(rt, kind, index);
}

os::AutomationObject& automation_of(const AutomationHolder& holder, int32_t index) {
  if (!holder.automation) {
    const KindInfo* kind = find_kind(holder.kind());
    raise(std::string(kind ? kind->name : "OLE object") + " " + std::to_string(index) +
          " holds no automation object");
  }
  return *holder.automation;
}

int32_t look_up_member(AutomationHolder& holder, os::AutomationObject& object,
                       const std::string& name) {
  holder.member_id = os::automation_member_id(object, name);
  return holder.member_id;
}

void automation_call_statement(Runtime& rt, uint8_t kind, int32_t index) {
  CallStart call = start_call(rt, kind, index);
  uint16_t invoke = os::kMethod;
  if (rt.code.u8() == kPropertyWriteMode) {
    invoke = os::kPropertyPut;
    append_argument(rt, call.arguments);
  }
  os::automation_invoke(*call.object, call.id, invoke, call.arguments, false, call.name);
}

Value automation_call_query(Runtime& rt, uint8_t kind, int32_t index) {
  CallStart call = start_call(rt, kind, index);
  // Both flags: the name may be a property or a method that yields a value,
  // and servers refuse a property read of a method.
  const os::AutomationResult r = os::automation_invoke(
      *call.object, call.id, os::kMethod | os::kPropertyGet, call.arguments, true, call.name);
  call.holder->result_object = r.object;
  switch (r.kind) {
    case os::AutomationResult::Kind::Number:
      return Value::from_number(r.number);
    case os::AutomationResult::Kind::Text:
      return Value::from_text(r.text);
    default:
      return Value::from_number(0);
  }
}

}  // namespace tailrun
